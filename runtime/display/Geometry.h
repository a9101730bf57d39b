/*
 * Plain value types for 2D placement: a matrix built from a node's position, scale and rotation
 * maps points and rectangles from its own coordinates to its parent's. Products chain such steps
 * and inverses undo them, which is how pointer positions reach a node's own space.
 */
#pragma once
#include <algorithm>
#include <cmath>
#include <limits>

namespace rt {

struct Point {
    double x = 0, y = 0;
};

struct Rect {
    double x = 0, y = 0, w = 0, h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
    // Right and bottom edges are excluded, so two rectangles sharing an edge never both claim a
    // point on it.
    bool contains(Point p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
    double right() const { return x + w; }
    double bottom() const { return y + h; }
    Rect united(const Rect& o) const {
        // Skipping empty operands lets a union start from a default Rect without stretching to the
        // origin.
        if (empty()) return o;
        if (o.empty()) return *this;
        const double l = std::min(x, o.x), t = std::min(y, o.y);
        return {l, t, std::max(right(), o.right()) - l, std::max(bottom(), o.bottom()) - t};
    }
    Rect intersected(const Rect& o) const {
        const double l = std::max(x, o.x), t = std::max(y, o.y);
        const double r = std::min(right(), o.right()), b = std::min(bottom(), o.bottom());
        // Rectangles that merely touch have no overlap and give an empty result.
        if (r <= l || b <= t) return {};
        return {l, t, r - l, b - t};
    }
};

// Affine 2D transform: x' = a x + c y + tx, y' = b x + d y + ty.
struct Matrix {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Matrix fromTransform(double x, double y, double sx, double sy, double rotationDeg) {
        const double r = rotationDeg * 3.14159265358979323846 / 180.0;
        const double cs = std::cos(r), sn = std::sin(r);
        // Scales first, then rotates, then moves: with x 10, scaleX 2 and 90 degrees, the point
        // (1, 0) lands on (10, 2).
        return {cs * sx, sn * sx, -sn * sy, cs * sy, x, y};
    }
    // this applied after m (parent * child).
    Matrix operator*(const Matrix& m) const {
        return {a * m.a + c * m.b, b * m.a + d * m.b,        a * m.c + c * m.d,
                b * m.c + d * m.d, a * m.tx + c * m.ty + tx, b * m.tx + d * m.ty + ty};
    }
    Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Matrix inverted() const {
        const double det = a * d - b * c;
        // A scale of zero cannot be undone; the zero matrix sends every point to (0, 0) rather
        // than dividing by zero.
        if (std::abs(det) < 1e-12) return {0, 0, 0, 0, 0, 0};
        return {
            d / det, -b / det, -c / det, a / det, (c * ty - d * tx) / det, (b * tx - a * ty) / det};
    }
    Rect apply(const Rect& r) const {
        if (r.empty()) return {};
        // Rotation can make any corner the extreme one, so all four are mapped and boxed: 10 by 20
        // turned 90 degrees becomes 20 by 10.
        const Point p[4] = {apply(Point{r.x, r.y}), apply(Point{r.right(), r.y}),
                            apply(Point{r.x, r.bottom()}), apply(Point{r.right(), r.bottom()})};
        double l = p[0].x, t = p[0].y, rr = p[0].x, bb = p[0].y;
        for (const Point& q : p) {
            l = std::min(l, q.x), t = std::min(t, q.y), rr = std::max(rr, q.x),
            bb = std::max(bb, q.y);
        }
        return {l, t, rr - l, bb - t};
    }
    // The translation is ignored, so matrices differing only in position compare as the same.
    bool sameLinear(const Matrix& m, double eps = 1e-4) const {
        return std::abs(a - m.a) < eps && std::abs(b - m.b) < eps && std::abs(c - m.c) < eps &&
               std::abs(d - m.d) < eps;
    }
};

}  // namespace rt
