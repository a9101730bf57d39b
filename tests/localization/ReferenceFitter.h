/*
 * Finds the size and line breaks for a text by trying ever smaller sizes and measuring a real
 * field each time. fit sets a size, claclLen wraps the text in that same field and counts its
 * lines, and fit then reads the field's measurements to accept the size or go on.
 */
#pragma once
// The shrink-and-wrap loop done the slow, literal way on a real text field: the whole
// text laid out again after every character. The engine's fitter must agree with it.
#include <cmath>
#include <string>
#include <vector>

#include "localization/TextFitter.h"
#include "runtime/display/TextField.h"

namespace reference {

// Splits UTF-8 so that no character is cut: bytes of the form 10xxxxxx stay with the one before,
// so C3 A7 is one entry.
inline std::vector<std::string> codePoints(const std::string& s) {
    std::vector<std::string> out;
    for (std::size_t b = 0; b < s.size();) {
        std::size_t n = 1;
        while (b + n < s.size() && (static_cast<unsigned char>(s[b + n]) & 0xC0) == 0x80) ++n;
        out.push_back(s.substr(b, n));
        b += n;
    }
    return out;
}

inline std::string join(const std::vector<std::string>& cps) {
    std::string s;
    for (const auto& c : cps) s += c;
    return s;
}

inline int claclLen(rt::TextField& tf, const rt::TextFormat& fmt, double dScl,
                    loc::DecisionLog* log) {
    const std::string T = tf.text();
    tf.setText("");
    const int Wb = static_cast<int>(tf.boxWidth());
    tf.setText(T);
    tf.setFormat(fmt);
    int lines = 1;
    if (static_cast<int>(std::floor(tf.textWidth() * dScl)) <= Wb) return 1;
    std::vector<std::string> acc;
    int i = 0;
    for (const std::string& c : codePoints(T)) {
        acc.push_back(c);
        tf.setText(join(acc));
        tf.setFormat(fmt);
        const bool over = static_cast<int>(std::floor(tf.textWidth() * dScl)) > Wb;
        int p = -1;
        if (over) {
            ++lines;
            // The search starts at the newest character, so a space that itself overflows becomes
            // the break.
            for (int k = static_cast<int>(acc.size()) - 1; k >= 0; --k)
                if (acc[k] == " ") {
                    p = k;
                    break;
                }
            // With no space to break at, the newest character gives way to the break, and the 1000
            // pushes the count past any ordinary line limit.
            if (p < 0) p = static_cast<int>(acc.size()) - 1, lines += 1000;
            acc[p] = std::string(1, '\n');
        }
        if (log) log->push_back({fmt.size, i, over, p});
        ++i;
    }
    return lines;
}

inline loc::FitResult fit(const loc::FitRequest& r, loc::DecisionLog* log) {
    rt::TextField tf(r.boxWidth, r.boxHeight);
    tf.setLanguage(r.language);
    rt::TextFormat fmt = r.format;
    const int W = static_cast<int>(r.boxWidth), H = static_cast<int>(r.boxHeight);
    loc::FitResult out;
    out.size = r.size;
    int lines = 10000;
    for (;;) {
        // Each round starts from the unwrapped text, since the last one left its breaks in the
        // field.
        tf.setText(r.text);
        if (++out.steps > 100) {
            out.exhausted = true;
            break;
        }
        // The size drops before the first try, so a request for 20 starts at 19.
        fmt.size = --out.size;
        tf.setFormat(fmt);
        lines = claclLen(tf, fmt, r.dSclX, log);
        if (lines <= r.maxLines && tf.textHeight() + 5 <= H && tf.textWidth() * r.dSclX + 5 <= W)
            break;
    }
    out.text = tf.text();
    out.lines = lines;
    return out;
}

}  // namespace reference
