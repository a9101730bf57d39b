/*
 * Prints regions of nodes as pages of a PDF that ends up either as a named file or in the default
 * printer's CUPS queue. A job runs in order: start chooses the target and opens the Cairo surface,
 * addPage draws one page per call, and send closes the PDF and delivers it. Adding or sending
 * without an open surface throws. output_ names the working file, which the destructor deletes
 * unless send has moved it to its final place.
 */
#include "runtime/sdk/PrintService.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <cups/cups.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "runtime/display/DisplayObject.h"
#include "runtime/sdk/RegionPicture.h"

namespace rt {
namespace {

// A4 landscape in points: the room pictures are wider than high.
constexpr double kPageWidth = 841.89, kPageHeight = 595.28;
// Bitmap pages at 150 dpi, never larger than this many pixels a side.
constexpr double kPixelsPerPoint = 150.0 / 72.0;
constexpr double kMaxPixels = 4096;

// The spooler's default printer, if the system has one.
std::string defaultPrinter() {
    cups_dest_t* dests = nullptr;
    const int n = cupsGetDests(&dests);
    // A null name and instance ask for the default destination. It points into dests, so its name
    // is copied before the list is freed.
    const cups_dest_t* d = cupsGetDest(nullptr, nullptr, n, dests);
    std::string name = d ? d->name : "";
    cupsFreeDests(n, dests);
    return name;
}

class PdfJob : public PrintJob {
  public:
    PdfJob(std::string pdfFile, bool useSpooler)
        : pdfFile_(std::move(pdfFile)), useSpooler_(useSpooler) {}
    ~PdfJob() override {
        // Destroying the surface can still write to the file, so the file is removed afterwards.
        if (surface_) cairo_surface_destroy(surface_);
        if (!output_.empty()) ::unlink(output_.c_str());
    }

    bool start() override {
        if (surface_) return true;
        if (pdfFile_.empty()) {
            if (!useSpooler_) return false;
            // Looked up before the spool file is made, so a system without a printer gets no
            // temporary file.
            printer_ = defaultPrinter();
            if (printer_.empty()) return false;
            output_ = spoolFile();
        } else {
            // Written beside the target and moved over it whole on send.
            output_ = pdfFile_ + ".part";
        }
        surface_ = cairo_pdf_surface_create(output_.c_str(), kPageWidth, kPageHeight);
        // Cairo reports failure through the surface's status, not a null pointer.
        if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS)
            throw std::runtime_error("print: cannot write " + output_);
        return true;
    }
    double pageWidth() const override { return kPageWidth; }
    double pageHeight() const override { return kPageHeight; }

    void addPage(const DisplayObject& node, const Rect& region, bool /*printAsBitmap*/) override {
        // The renderer paints from rasters, so every page is a bitmap.
        if (!surface_) throw std::logic_error("print: job not started");
        const double sx = node.scaleX(), sy = node.scaleY();
        const double longest = std::max(region.w * std::abs(sx), region.h * std::abs(sy));
        // Pixels per point. A longest side of 800 keeps 150 dpi (k = 2.083, 1667 pixels); one of
        // 3000 is held to 4096 pixels (k = 1.365). The inner max avoids dividing by zero.
        const double k = std::min(kPixelsPerPoint, kMaxPixels / std::max(longest, 1.0));
        const Image picture = drawRegion(node, region, sx * k, sy * k);
        cairo_surface_t* img = picture.makeSurface();
        cairo_t* cr = cairo_create(surface_);
        // Undoes k, so a scaled node unit measures one point on paper whatever the resolution.
        cairo_scale(cr, 1 / k, 1 / k);
        cairo_set_source_surface(cr, img, 0, 0);
        cairo_paint(cr);
        cairo_show_page(cr);
        cairo_destroy(cr);
        cairo_surface_destroy(img);
        ++pages_;
    }

    void send() override {
        if (!surface_ || pages_ == 0) throw std::logic_error("print: nothing to send");
        cairo_surface_finish(surface_);
        // Finishing writes the rest of the PDF, so write errors show only now, and must be read
        // before the surface is destroyed.
        const bool ok = cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS;
        cairo_surface_destroy(surface_);
        surface_ = nullptr;
        if (!ok) throw std::runtime_error("print: cannot write " + output_);
        if (!pdfFile_.empty()) {
            if (std::rename(output_.c_str(), pdfFile_.c_str()) != 0)
                throw std::runtime_error("print: cannot write " + pdfFile_);
            // Tells the destructor that there is no working file left to delete.
            output_.clear();
            return;
        }
        // Returns the job number, 0 on failure. output_ stays set, so the spool file is deleted
        // with the job.
        if (cupsPrintFile(printer_.c_str(), output_.c_str(), "Nestorine", 0, nullptr) == 0)
            throw std::runtime_error(std::string("print: ") + cupsLastErrorString());
    }

  private:
    static std::string spoolFile() {
        std::string path =
            (std::filesystem::temp_directory_path() / "nestorine-print-XXXXXX.pdf").string();
        // Fills in the X's in place and creates the file; 4 is the length of ".pdf". Only the name
        // is kept, as Cairo opens the file itself.
        const int fd = ::mkstemps(path.data(), 4);
        if (fd < 0) throw std::runtime_error("print: no room for the spool file");
        ::close(fd);
        return path;
    }

    std::string pdfFile_;
    bool useSpooler_;
    std::string printer_, output_;
    cairo_surface_t* surface_ = nullptr;
    int pages_ = 0;
};

}  // namespace

std::unique_ptr<PrintJob> DesktopPrintService::newJob() {
    // The function is asked for each job, so the target can change between jobs; without one the
    // name is empty and the spooler is tried.
    return std::make_unique<PdfJob>(pdfFile_ ? pdfFile_() : std::string(), useSpooler_);
}

}  // namespace rt
