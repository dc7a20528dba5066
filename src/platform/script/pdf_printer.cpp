/*
 * Collects the rows of a print job page by page and writes them at its end as a PDF of Courier
 * text, passing the job's events on to a transcript as well. The document is built whole in memory
 * as numbered objects, then written under a temporary name and renamed. Starting a job drops the
 * pages of the one before, so the start has to come before the first page. Whether the file was
 * written decides the result of the printer's end-of-document escape.
 */
#include "platform/script/pdf_printer.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/ui/ansi_text.h"

namespace kiv::script {
namespace {

constexpr double kPageWidth = 595.0;  // A4 in points
constexpr double kPageHeight = 842.0;
constexpr double kMargin = 42.0;  // 15 mm
constexpr double kMaxLeading = 12.0;
constexpr double kFontSize = 10.0;

// A PDF string of Windows-1252 bytes (the font's encoding): the delimiters escaped, every
// byte outside printable ASCII in octal.
std::string PdfString(const std::string& text) {
    std::string out = "(";
    // Unsigned matters: as a signed char, 0xE4 would be negative and print as a long octal number.
    // Here it becomes \344, always three digits, so a digit following in the text is not read as
    // part of the escape.
    for (unsigned char c : text) {
        if (c == '(' || c == ')' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c > 0x7E) {
            char octal[8];
            std::snprintf(octal, sizeof octal, "\\%03o", c);
            out += octal;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + ")";
}

std::string PageContent(const PrintedPage& page, int rows) {
    // The height between the margins is 758 points. Up to 63 rows get the full 12 points; 100 rows
    // get 7.58 each and a font size of about 6.8. A row count of zero or less skips the division.
    double leading = rows > 0 ? std::min(kMaxLeading, (kPageHeight - 2 * kMargin) / rows) : kMaxLeading;
    // Courier's characters are 0.6 of its size wide: 6 points at 10 points.
    double size = std::min(kFontSize, leading * 0.9);
    std::ostringstream content;
    for (const auto& [row, text] : page) {
        // PDF measures y from the bottom of the page. Row 0 at 12 points has its baseline at 788.
        // Each row is a text object of its own, so its position is absolute and missing rows stay
        // blank.
        double y = kPageHeight - kMargin - (row + 1) * leading;
        content << "BT /F1 " << size << " Tf " << kMargin << ' ' << y << " Td " << PdfString(text) << " Tj ET\n";
    }
    return content.str();
}

// The objects one after the other with the cross-reference table that finds them.
class PdfBuilder {
public:
    // Numbers start at 1 because object 0 is reserved for the head of the free list. Other objects
    // refer to these numbers, so bodies must keep their order.
    int Add(const std::string& body) {
        bodies_.push_back(body);
        return static_cast<int>(bodies_.size());
    }
    void Set(int number, const std::string& body) { bodies_[static_cast<std::size_t>(number - 1)] = body; }
    std::string Build(int root, int info) const {
        std::string out = "%PDF-1.4\n";
        std::vector<std::size_t> offsets;
        for (std::size_t i = 0; i < bodies_.size(); ++i) {
            // Offsets count bytes from the start of the file, so the result has to be written
            // without newline translation.
            offsets.push_back(out.size());
            out += std::to_string(i + 1) + " 0 obj\n" + bodies_[i] + "\nendobj\n";
        }
        std::size_t xref = out.size();
        out += "xref\n0 " + std::to_string(bodies_.size() + 1) + "\n0000000000 65535 f \n";
        for (std::size_t offset : offsets) {
            char entry[24];
            // The format demands entries of exactly 20 bytes, which the space before the newline
            // completes; readers find an entry by multiplying.
            std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
            out += entry;
        }
        out += "trailer\n<< /Size " + std::to_string(bodies_.size() + 1) + " /Root " + std::to_string(root) +
               " 0 R /Info " + std::to_string(info) + " 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
        return out;
    }

private:
    std::vector<std::string> bodies_;
};

std::string PdfDocument(const std::string& title, const std::vector<PrintedPage>& pages, int rows) {
    PdfBuilder pdf;
    // The catalog and the page tree are reserved empty and filled in last: pages name the tree as
    // their parent, while the tree lists the pages. One page gives catalog 1, tree 2, font 3,
    // stream 4, page 5 and info 6.
    int catalog = pdf.Add("");
    int tree = pdf.Add("");
    int font = pdf.Add("<< /Type /Font /Subtype /Type1 /BaseFont /Courier /Encoding /WinAnsiEncoding >>");
    std::string kids;
    for (const PrintedPage& page : pages) {
        std::string content = PageContent(page, rows);
        // The length covers the content alone. Each row ends in a newline, so endstream starts on
        // its own line.
        int stream = pdf.Add("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "endstream");
        std::ostringstream box;
        box << "[0 0 " << kPageWidth << ' ' << kPageHeight << ']';
        int pageObject = pdf.Add("<< /Type /Page /Parent " + std::to_string(tree) + " 0 R /MediaBox " + box.str() +
                                 " /Resources << /Font << /F1 " + std::to_string(font) + " 0 R >> >> /Contents " +
                                 std::to_string(stream) + " 0 R >>");
        kids += std::to_string(pageObject) + " 0 R ";
    }
    pdf.Set(catalog, "<< /Type /Catalog /Pages " + std::to_string(tree) + " 0 R >>");
    pdf.Set(tree, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages.size()) + " >>");
    int info = pdf.Add("<< /Title " + PdfString(title) + " /Producer (Kiv) >>");
    return pdf.Build(catalog, info);
}

}  // namespace

// The path comes in the ANSI code page and is converted first. A failed write removes the
// temporary file and leaves what stood at the target untouched.
bool WriteTextPdf(const std::string& path, const std::string& title, const std::vector<PrintedPage>& pages, int rows) {
    std::string target = AnsiToUtf8(path);
    std::string temporary = target + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out << PdfDocument(title, pages, rows);
        // Flushing brings a full disk to light while it can still be reported. The block then
        // closes the file before the rename.
        out.flush();
        if (!out) {
            out.close();
            std::remove(temporary.c_str());
            return false;
        }
    }
    if (std::rename(temporary.c_str(), target.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

void PdfFileHost::PrintStarted(const std::string& documentName) {
    title_ = documentName;
    pages_.clear();
    transcript_.PrintStarted(documentName);
}

void PdfFileHost::PrintPage(int page, const std::vector<std::pair<int, std::string>>& rows) {
    // Pages go into the file in order of arrival; the page number reaches only the transcript.
    pages_.push_back(rows);
    transcript_.PrintPage(page, rows);
}

void PdfFileHost::PrintEnded(int pages) {
    // A job without pages writes no file.
    if (!pages_.empty()) written_ = WriteTextPdf(path_, title_, pages_, transcript_.PrinterRows());
    transcript_.PrintEnded(pages);
}

std::optional<int> PdfFileHost::PrinterFailure(const std::string& escape) { return transcript_.PrinterFailure(escape); }

int PdfCapturePrinter::EscapeEndDoc() {
    int result = CapturePrinter::EscapeEndDoc();
    // Only a success is turned into an error; a result of zero or less from the base class is
    // returned as it is.
    if (result > 0 && !pdfHost.Written()) return SP_ERROR;
    return result;
}

}  // namespace kiv::script
