// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Pages that print: the default printer's, and a PDF file's for tests and previews.
#include "display/print_page.h"
#include <QPainter>
#include <QPrinter>
#include <QString>
#include <memory>
#include <optional>

class PrinterPage : public PrintPage {
public:
    // The default printer's page, or nullptr when the system has no printer.
    static std::unique_ptr<PrinterPage> ForDefaultPrinter();
    // A page written to a PDF file at the given resolution.
    static std::unique_ptr<PrinterPage> ForPdf(const QString& path, int dpi = 1200);
    ~PrinterPage() override;

    void DrawLine(float x1, float y1, float x2, float y2, QRgb colour) override;
    void DrawBox(float x1, float y1, float x2, float y2, QRgb colour) override;
    bool EndPrintJob() override;

private:
    explicit PrinterPage(std::unique_ptr<QPrinter> printer);
    QPainter* Painter();
    QPointF ToDevice(float x, float y) const;

    std::unique_ptr<QPrinter> printer_;
    std::optional<QPainter> painter_;
    bool failed_ = false;
};
