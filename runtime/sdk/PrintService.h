#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "runtime/display/Geometry.h"

namespace rt {

class DisplayObject;

// One job of the platform's printing service. Steps that cannot go on throw.
class PrintJob {
  public:
    virtual ~PrintJob() = default;
    // Finds the printer; false when there is none (or the user declines).
    virtual bool start() = 0;
    // Printable page size in points, once started.
    virtual double pageWidth() const = 0;
    virtual double pageHeight() const = 0;
    // A page showing `region` (node coordinates) of the node under the node's own scale,
    // from the page's top left.
    virtual void addPage(const DisplayObject& node, const Rect& region, bool printAsBitmap) = 0;
    virtual void send() = 0;
};

class PrintService {
  public:
    virtual ~PrintService() = default;
    virtual std::unique_ptr<PrintJob> newJob() = 0;
};

// Pages rendered to PDF with Cairo. Where `pdfFile` names a file the job is written there;
// otherwise it goes to the default printer of the system's spooler when `useSpooler` is
// set and one exists, and without either there is no printer.
class DesktopPrintService : public PrintService {
  public:
    DesktopPrintService(std::function<std::string()> pdfFile, bool useSpooler)
        : pdfFile_(std::move(pdfFile)), useSpooler_(useSpooler) {}
    std::unique_ptr<PrintJob> newJob() override;

  private:
    std::function<std::string()> pdfFile_;
    bool useSpooler_;
};

}  // namespace rt
