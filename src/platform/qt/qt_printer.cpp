/*
 * Paints a print job with QPainter into a spool PDF, which EscapeEndDoc either renames to the
 * target path or submits with lp. MakePrinterContext checks the target, chooses paper and spool
 * directory, and hands printer, spool name and font to the context. The expected order is
 * EscapeStartDoc, then drawing and EscapeNewFrame for each page, then EscapeEndDoc. Painter()
 * starts pages only on demand, and the state flags it shares with the escapes decide which calls
 * are still accepted.
 */
#include "platform/qt/qt_printer.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <cstdio>

#include "platform/qt/qt_text.h"
#include "platform/ui/ansi_text.h"

namespace kiv::qt {
namespace {

// The printer's default font: the desktop's monospace at 10 points, so that a line of
// text reads as on a line printer.
constexpr int kPrinterFontPoints = 10;
constexpr double kMarginMm = 15.0;
// How long the spooler may take to accept a job.
constexpr int kSubmitTimeoutMs = 30000;

class QtPrinterContext : public QtDcOf<PrinterContext> {
public:
    // The base class is built before printer_, so it reads the pointer and page size while the
    // parameter still owns the printer.
    QtPrinterContext(GdiTable& gdi, std::unique_ptr<QPrinter> printer, PrintTarget target, QString spoolFile,
                     FontHandle font)
        : QtDcOf<PrinterContext>(gdi, nullptr, printer.get(), nullptr, PageSize(*printer), font),
          printer_(std::move(printer)), target_(std::move(target)), spoolFile_(std::move(spoolFile)), ownFont_(font) {}

    ~QtPrinterContext() override {
        // An unfinished job is closed first, because its painter may still be writing the spool
        // file.
        if (started_ && !ended_) Abandon();
        QFile::remove(spoolFile_);
        // Selecting a stock font first means ownFont_ is not the selected font when it is deleted.
        SelectFont(StockHandle(StockFont::SystemFixed));
        gdi_.DeleteFont(ownFont_);
    }

    int EscapeSetAbortProc(AbortProc abortProc) override {
        abortProc_ = std::move(abortProc);
        return 1;
    }

    int EscapeStartDoc(const std::string& documentName) override {
        // started_ is never reset, so one context prints one document.
        if (started_) return SP_ERROR;
        started_ = true;
        documentName_ = documentName;
        printer_->setDocName(ToQt(documentName));
        return 1;
    }

    int EscapeNewFrame() override {
        if (!started_ || ended_) return SP_ERROR;
        // Asking for the painter here gives an undrawn page its place: two calls straight after
        // EscapeStartDoc make two blank pages. A drawn page is already open, so nothing is added.
        if (!Painter()) return SP_ERROR;
        pageOpen_ = false;
        // The abort procedure is polled once per page; zero cancels the job, and a later
        // EscapeEndDoc then returns SP_ERROR.
        if (abortProc_ && !abortProc_(0)) {
            Abandon();
            return SP_APPABORT;
        }
        return 1;
    }

    int EscapeEndDoc() override {
        if (!started_ || ended_) return SP_ERROR;
        ended_ = true;
        if (!painter_) return 1;  // no page was drawn: there is nothing to print
        // Ending the painter completes the PDF, so it must come before Deliver().
        bool written = painter_->end();
        painter_ = nullptr;
        if (!written) return SP_ERROR;
        return Deliver() ? 1 : SP_ERROR;
    }

protected:
    // The first drawing begins the document's painter, the first after NEWFRAME a new page;
    // drawing before STARTDOC goes nowhere.
    QPainter* Painter() override {
        // failed_ stays set, so after one failed begin or newPage no later drawing reaches the
        // printer.
        if (!started_ || ended_ || failed_) return nullptr;
        if (!painter_) {
            if (!qpainter_.begin(printer_.get())) {
                failed_ = true;
                return nullptr;
            }
            painter_ = &qpainter_;
            pageOpen_ = true;
        } else if (!pageOpen_) {
            if (!printer_->newPage()) {
                failed_ = true;
                return nullptr;
            }
            pageOpen_ = true;
        }
        return painter_;
    }

private:
    static QSize PageSize(QPrinter& printer) {
        // The size excludes the margins: A4 of 210 by 297 mm with 15 mm on each side leaves 180 by
        // 267 mm, converted to pixels at the printer's resolution.
        return printer.pageLayout().paintRectPixels(printer.resolution()).size();
    }

    void Abandon() {
        ended_ = true;
        if (painter_) painter_->end();
        painter_ = nullptr;
        QFile::remove(spoolFile_);
    }

    bool Deliver() {
        if (target_.kind == PrintTarget::Kind::PdfFile) {
            QString path = QString::fromStdString(AnsiToUtf8(target_.pdfPath));
            // QFile::rename does not overwrite, so an existing file has to go first.
            QFile::remove(path);
            return QFile::rename(spoolFile_, path);
        }
        QString lp = QStandardPaths::findExecutable(QStringLiteral("lp"));
        if (lp.isEmpty()) return false;
        QStringList arguments{QStringLiteral("-d"), QString::fromStdString(target_.queue), QStringLiteral("-t"),
                              ToQt(documentName_)};
        for (const std::string& option : target_.lpOptions)
            arguments << QStringLiteral("-o") << QString::fromStdString(option);
        // The "--" ends the options, so the spool path cannot be read as one. The list goes to lp
        // without a shell and needs no quoting.
        arguments << QStringLiteral("--") << spoolFile_;
        QProcess process;
        process.setStandardOutputFile(QProcess::nullDevice());
        process.start(lp, arguments);
        // The wait also keeps the spool file in place until lp exits, since the destructor removes
        // it. After a timeout the process is killed and reaped before QProcess is destroyed.
        if (!process.waitForFinished(kSubmitTimeoutMs)) {
            process.kill();
            process.waitForFinished();
            return false;
        }
        return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    }

    std::unique_ptr<QPrinter> printer_;
    PrintTarget target_;
    QString spoolFile_;
    FontHandle ownFont_;  // the printer's default font, made for this context
    // Declared after printer_ and so destroyed before it, as a painter must not outlive its
    // device.
    QPainter qpainter_;
    AbortProc abortProc_;
    std::string documentName_;
    bool started_ = false;
    bool ended_ = false;
    bool pageOpen_ = false;
    bool failed_ = false;
};

// A fresh file name for the job's PDF beside where it is going.
QString SpoolFileIn(const QString& directory) {
    QTemporaryFile file(directory + QStringLiteral("/.kiv-print-XXXXXX.pdf"));
    // The file stays on disk when this object closes it, which keeps the unique name taken until
    // the printer writes there. An empty result means it could not be created.
    file.setAutoRemove(false);
    if (!file.open()) return {};
    return file.fileName();
}

}  // namespace

std::unique_ptr<PrinterContext> MakePrinterContext(GdiTable& gdi, const PrintTarget& target) {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    QPageSize page(QPageSize::A4);
    QString directory = QDir::tempPath();
    if (target.kind == PrintTarget::Kind::Queue) {
        QPrinterInfo queue = QPrinterInfo::printerInfo(QString::fromStdString(target.queue));
        if (queue.isNull()) return nullptr;
        if (queue.defaultPageSize().isValid()) page = queue.defaultPageSize();
    } else {
        QFileInfo file(QString::fromStdString(AnsiToUtf8(target.pdfPath)));
        if (target.pdfPath.empty() || !file.absoluteDir().exists()) return nullptr;
        // Spooling in the destination's own directory lets Deliver() finish with a plain rename.
        directory = file.absolutePath();
    }
    QString spool = SpoolFileIn(directory);
    if (spool.isEmpty()) return nullptr;
    printer->setOutputFileName(spool);
    printer->setPageLayout(QPageLayout(page, QPageLayout::Portrait,
                                       QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm), QPageLayout::Millimeter));
    QFont font(gdi.Fonts().fixed.family());
    font.setPointSize(kPrinterFontPoints);
    font.setStyleHint(QFont::TypeWriter);
    // From here the context has to release the font, which its destructor does.
    FontHandle handle = gdi.AddFont(font);
    return std::make_unique<QtPrinterContext>(gdi, std::move(printer), target, spool, handle);
}

}  // namespace kiv::qt
