// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/printer_page.h"
#include <QPen>
#include <QPrinterInfo>

// Draws lines and boxes on a printer page, in coordinates of 1440 to the inch. Both factories set
// up a QPrinter and pass it to the private constructor; nothing is printed yet. Drawing and
// EndPrintJob get their QPainter from Painter, which begins the job on first use. EndPrintJob has
// to be called to complete the page, as the destructor aborts a job still open.
std::unique_ptr<PrinterPage> PrinterPage::ForDefaultPrinter()
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        return nullptr;
    auto printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    return std::unique_ptr<PrinterPage>(new PrinterPage(std::move(printer)));
}

std::unique_ptr<PrinterPage> PrinterPage::ForPdf(const QString& path, int dpi)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(path);
    // Set before any painter begins on the printer, since a later change need not take effect.
    printer->setResolution(dpi);
    return std::unique_ptr<PrinterPage>(new PrinterPage(std::move(printer)));
}

PrinterPage::PrinterPage(std::unique_ptr<QPrinter> printer) : printer_(std::move(printer)) {}

PrinterPage::~PrinterPage()
{
    // A page never finished is never sent.
    if (painter_) {
        // Abort comes first: destroying an active QPainter ends it, which would complete the job.
        printer_->abort();
        painter_.reset();
    }
}

// The job starts with the first drawing, so a page given up before it costs nothing.
QPainter* PrinterPage::Painter()
{
    if (failed_)
        return nullptr;
    if (!painter_) {
        painter_.emplace();
        if (!painter_->begin(printer_.get())) {
            painter_.reset();
            // Remembered, so later drawing does nothing and EndPrintJob returns false without a
            // second try.
            failed_ = true;
            return nullptr;
        }
    }
    return &*painter_;
}

QPointF PrinterPage::ToDevice(float x, float y) const
{
    // At 1200 dpi, 720 becomes 600 device pixels, half an inch.
    const double k = printer_->resolution() / 1440.0;
    return {x * k, y * k};
}

void PrinterPage::DrawLine(float x1, float y1, float x2, float y2, QRgb colour)
{
    if (QPainter* p = Painter()) {
        // Width 0 is a cosmetic pen: one device pixel at any resolution.
        p->setPen(QPen(QColor(colour), 0));
        p->drawLine(ToDevice(x1, y1), ToDevice(x2, y2));
    }
}

void PrinterPage::DrawBox(float x1, float y1, float x2, float y2, QRgb colour)
{
    if (QPainter* p = Painter()) {
        p->setPen(QPen(QColor(colour), 0));
        p->setBrush(Qt::NoBrush);
        // Corners may come in any order.
        p->drawRect(QRectF(ToDevice(x1, y1), ToDevice(x2, y2)).normalized());
    }
}

bool PrinterPage::EndPrintJob()
{
    QPainter* p = Painter();   // an empty page is still a page
    if (!p)
        return false;
    const bool ended = p->end();
    painter_.reset();
    return ended;
}
