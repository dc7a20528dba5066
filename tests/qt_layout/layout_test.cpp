// Every dialog template rendered as the desktop shows it, with the fonts of a fresh Debian
// desktop (CTest runs it at 96 dpi, with 150 dpi fonts and at 2x scaling): each control lies inside its dialog, no two
// controls overlap unless a group box frames the other, and each control's text fits its width and keeps off the
// dialog's right edge. A template that fails is fixed in the resources, not here.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QListWidget>
#include <QStyleOptionButton>
#include <QStyleOptionViewItem>
#include <memory>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/qt/qt_backend.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/qt_ui.h"
#include "events/event_format.h"
#include "resources/resources.h"

namespace kiv::testing {
namespace {

// Pairs a control of the template with the widget made for it. Both pointers are borrowed: tmpl
// points into the controls of the template given to Render, and widget belongs to its dialog, so a
// Placed must not outlive either.
struct Placed {
    const ControlTemplate* tmpl;
    int index;
    QWidget* widget;
};

std::string Describe(const Placed& control) {
    return "control " + std::to_string(control.index) + " (id " + std::to_string(control.tmpl->id) + " \"" +
           std::string(control.tmpl->text) + "\")";
}

std::string Describe(const QRect& r) {
    return "(" + std::to_string(r.left()) + "," + std::to_string(r.top()) + " " + std::to_string(r.width()) + "x" +
           std::to_string(r.height()) + ")";
}

// The room a button's style leaves for its label.
int LabelRoom(QAbstractButton* button) {
    // The style is asked, not the widget, because a radio button or check box loses part of its
    // width to the indicator. Any other button is measured as a push button.
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    QStyle::SubElement element = qobject_cast<QRadioButton*>(button) ? QStyle::SE_RadioButtonContents
                               : qobject_cast<QCheckBox*>(button)    ? QStyle::SE_CheckBoxContents
                                                                     : QStyle::SE_PushButtonContents;
    return button->style()->subElementRect(element, &option, button).width();
}

// The room a text keeps from the dialog's right edge, so that it does not touch the frame.
constexpr int kFrameGap = 2;

// Why the control's text does not fit, or empty.
std::string TextFault(const Placed& control, int dialogWidth) {
    QWidget* widget = control.widget;
    QFontMetrics metrics(widget->font());
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        // The mark of an access key takes no width of its own on the screen, so it is removed
        // before measuring.
        QString shown = qt::WithoutAccessMarks(button->text());
        int needed = metrics.horizontalAdvance(shown);
        int room = LabelRoom(button);
        if (needed > room) return "needs " + std::to_string(needed) + " px, has " + std::to_string(room);
        return {};
    }
    if (auto* group = qobject_cast<QGroupBox*>(widget)) {
        // Two average character widths are added for the space the frame needs beside the title.
        int needed = metrics.horizontalAdvance(qt::WithoutAccessMarks(group->title())) + 2 * metrics.averageCharWidth();
        if (needed > group->width())
            return "title needs " + std::to_string(needed) + " px, has " + std::to_string(group->width());
        return {};
    }
    // A label that shows a picture has no text to measure and falls through to the empty result at
    // the end.
    if (auto* label = qobject_cast<QLabel*>(widget); label && label->pixmap().isNull()) {
        // A text kept on one line is cut at the control's edge on purpose.
        if (control.tmpl->flags & CF_NOWORDWRAP) return {};
        QString shown = label->text();
        // Qt treats an ampersand in a label as an access mark only when the label has a buddy.
        // Without one the ampersand is drawn, so it has to be counted.
        if (label->buddy()) shown = qt::WithoutAccessMarks(shown);
        // A left-aligned line that runs into the dialog's frame reads as cut off.
        bool leftAligned = control.tmpl->kind == ControlKind::LeftText;
        // The label's x and the dialog's width are both measured in the client widget. With a
        // dialog of 200 px, a label at 150 and a text of 49 px, the end is 199, past the limit of
        // 198: a fault even if the label itself is 60 px wide.
        int end = label->x() + metrics.horizontalAdvance(shown);
        if (!shown.contains(u'\n') && leftAligned && metrics.horizontalAdvance(shown) <= label->width() &&
            end > dialogWidth - kFrameGap)
            return "it ends at " + std::to_string(end) + " px, within " + std::to_string(kFrameGap) +
                   " px of the dialog's edge at " + std::to_string(dialogWidth);
        // This has to follow the edge check above, since it accepts a line that fits its label and
        // returns. Only the height is left to check here.
        if (!shown.contains(u'\n') && metrics.horizontalAdvance(shown) <= label->width()) {
            if (metrics.height() > label->height())
                return "needs " + std::to_string(metrics.height()) + " px of height, has " +
                       std::to_string(label->height());
            return {};
        }
        // Wrapping breaks between words only, so a single word wider than the label would be cut
        // however tall the label is.
        for (const QString& word : shown.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
            if (metrics.horizontalAdvance(word) > label->width())
                return "the word \"" + word.toStdString() + "\" needs " +
                       std::to_string(metrics.horizontalAdvance(word)) + " px, has " + std::to_string(label->width());
        }
        // Wrapped between words as the label wraps it: its lines must fit its height.
        QRect wrapped = metrics.boundingRect(QRect(0, 0, label->width(), 100000), Qt::TextWordWrap | Qt::TextExpandTabs,
                                             shown);
        // The rectangle given was 100000 px high, so the wrapped text could grow freely; at least
        // one full line of the font is asked for.
        int height = std::max(wrapped.height(), metrics.height());
        if (height > label->height())
            return "wrapped it needs " + std::to_string(height) + " px of height, has " + std::to_string(label->height());
        return {};
    }
    // The 8 px allow for the edit's frame and margins. An empty edit has nothing to fit.
    if (auto* edit = qobject_cast<QLineEdit*>(widget); edit && !edit->text().isEmpty()) {
        int needed = metrics.horizontalAdvance(edit->text()) + 8;
        if (needed > edit->width())
            return "needs " + std::to_string(needed) + " px, has " + std::to_string(edit->width());
    }
    return {};
}

// Only a group box can frame, and an inner control may touch its border, as contains counts the
// edge as inside. The order of arguments matters, so callers that don't know which is the outer
// one ask both ways.
bool Frames(const Placed& outer, const Placed& inner) {
    return outer.tmpl->kind == ControlKind::GroupBox && outer.widget->geometry().contains(inner.widget->geometry());
}

// Where a button's or static's text ends, in its dialog's client; -1 for a control of
// another kind.
int TextEnd(const Placed& control) {
    QWidget* widget = control.widget;
    QFontMetrics metrics(widget->font());
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        if (!qobject_cast<QRadioButton*>(button) && !qobject_cast<QCheckBox*>(button)) return -1;
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        QStyle::SubElement element = qobject_cast<QRadioButton*>(button) ? QStyle::SE_RadioButtonContents
                                                                         : QStyle::SE_CheckBoxContents;
        QRect contents = button->style()->subElementRect(element, &option, button);
        return button->x() + contents.left() + metrics.horizontalAdvance(qt::WithoutAccessMarks(button->text()));
    }
    if (auto* label = qobject_cast<QLabel*>(widget); label && label->pixmap().isNull() &&
                                                     control.tmpl->kind == ControlKind::LeftText &&
                                                     !label->text().contains(u'\n')) {
        int width = metrics.horizontalAdvance(label->text());
        if (width > label->width()) return -1;  // wrapped or cut on purpose
        return label->x() + label->contentsRect().left() + width;
    }
    return -1;
}

class DialogLayout : public ::testing::TestWithParam<const DialogTemplate*> {
protected:
    void SetUp() override {
        setup_.clock = &clock_;
        setup_.resources.findDialog = FindDialogTemplate;
        setup_.resources.findMenu = FindMenuTemplate;
        setup_.resources.findIcon = FindIcon;
        ui_ = MakeQtUi(setup_);
        // A fatal failure in SetUp keeps the test body from running, so Render can use ui_ without
        // a check.
        ASSERT_NE(ui_, nullptr);
    }

    // The dialog made from the template, opened by a procedure that does nothing.
    std::vector<Placed> Render(const DialogTemplate& tmpl, QWidget*& client) {
        // WidgetOf belongs to the concrete class, not to Ui. The cast to a reference throws if the
        // backend is another one.
        auto& qtUi = dynamic_cast<qt::QtUi&>(*ui_);
        WindowHandle dialog = ui_->CreateDialog(tmpl.name, kNoWindow,
                                                [](WindowHandle, Msg, WParam, LParam) { return false; });
        EXPECT_NE(dialog, kNoWindow);
        QWidget* top = qtUi.WidgetOf(dialog);
        std::vector<Placed> placed;
        if (!top) return placed;
        client = nullptr;
        // The search goes through all levels and also finds widgets Qt makes for itself. Only
        // those with the kivIndex property stand for a control of the template.
        for (QWidget* widget : top->findChildren<QWidget*>()) {
            QVariant index = widget->property("kivIndex");
            if (!index.isValid()) continue;
            // Geometries are relative to the parent, so the comparisons hold only while all
            // controls share this one. It stays null if no control was found.
            client = widget->parentWidget();
            placed.push_back({&tmpl.controls[static_cast<std::size_t>(index.toInt())], index.toInt(), widget});
        }
        // Template order makes the failures easy to follow in the resources, whatever order the
        // widgets were created in.
        std::sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) { return a.index < b.index; });
        EXPECT_FALSE(top->grab().isNull());
        return placed;
    }

    // setup_ keeps a pointer to clock_, and ui_ is declared last so that it is destroyed first,
    // while the clock still exists.
    FakeClock clock_{LocalTime{1993, 9, 14, 8, 0, 0, 2}};
    UiSetup setup_;
    std::unique_ptr<Ui> ui_;
};

TEST_P(DialogLayout, ControlsFitTheDialogEachOtherAndTheirTexts) {
    const DialogTemplate& tmpl = *GetParam();
    QWidget* client = nullptr;
    std::vector<Placed> controls = Render(tmpl, client);
    ASSERT_EQ(controls.size(), tmpl.controls.size());
    ASSERT_NE(client, nullptr);
    QRect inside = client->rect();
    for (const Placed& control : controls) {
        SCOPED_TRACE(Describe(control));
        EXPECT_TRUE(inside.contains(control.widget->geometry()))
            << Describe(control.widget->geometry()) << " leaves the dialog " << Describe(inside);
        std::string fault = TextFault(control, inside.width());
        EXPECT_TRUE(fault.empty()) << "its text does not fit: " << fault;
    }
    // A text in a group box keeps clear of the box's frame.
    for (const Placed& group : controls) {
        if (group.tmpl->kind != ControlKind::GroupBox) continue;
        int innerRight = group.widget->x() + group.widget->contentsRect().right();
        for (const Placed& inner : controls) {
            if (&inner == &group || !Frames(group, inner)) continue;
            int end = TextEnd(inner);
            EXPECT_LE(end, innerRight - kFrameGap) << Describe(inner) << " ends at " << end << " px, within " << kFrameGap
                                                   << " px of the frame of " << Describe(group) << " at " << innerRight;
        }
    }
    for (std::size_t i = 0; i < controls.size(); ++i) {
        for (std::size_t j = i + 1; j < controls.size(); ++j) {
            const Placed& a = controls[i];
            const Placed& b = controls[j];
            if ((a.tmpl->flags & CF_HIDDEN) || (b.tmpl->flags & CF_HIDDEN)) continue;
            if (!a.widget->geometry().intersects(b.widget->geometry()) || Frames(a, b) || Frames(b, a)) continue;
            ADD_FAILURE() << Describe(a) << " " << Describe(a.widget->geometry()) << " overlaps " << Describe(b) << " "
                          << Describe(b.widget->geometry());
        }
    }
}

// The title bar shows the whole caption (the window manager's bold title font and its
// buttons, about 110 pixels); the dialog opens centred on the screen when it has no owner
// shown, with its frame inside the screen's available area.
TEST_P(DialogLayout, OpensWholeCentredAndWideEnoughForItsCaption) {
    const DialogTemplate& tmpl = *GetParam();
    QWidget* client = nullptr;
    Render(tmpl, client);
    ASSERT_NE(client, nullptr);
    QWidget* top = client->window();
    if (tmpl.style & DS_CAPTION) {
        QFont title = top->font();
        title.setFamily(QApplication::font().family());
        title.setPointSizeF(QApplication::font().pointSizeF());
        title.setBold(true);
        int needed = QFontMetrics(title).horizontalAdvance(top->windowTitle()) + 110;
        EXPECT_GE(top->width(), needed) << "caption \"" << top->windowTitle().toStdString() << "\"";
    }
    QRect area = QApplication::primaryScreen()->availableGeometry();
    int caption = (tmpl.style & DS_CAPTION) ? top->style()->pixelMetric(QStyle::PM_TitleBarHeight) : 0;
    QRect whole(top->pos(), top->size().grownBy(QMargins(1, caption + 1, 1, 1)));
    if (!(tmpl.style & DS_CAPTION)) whole = top->geometry();
    // Its picture is whole at the screen's scale: no quarter of it left empty.
    QImage picture = qt::QtUi::Framed(top);
    qreal scale = top->devicePixelRatioF();
    EXPECT_GE(picture.width(), qRound(top->width() * scale));
    EXPECT_GE(picture.height(), qRound(top->height() * scale));
    QImage contents = top->grab().toImage();
    // The contents end one frame's width (a pixel, scaled) before the picture's right and bottom
    // (a dialog without a caption has no frame drawn around it).
    int frame = (tmpl.style & DS_CAPTION) ? qRound(scale) : 0;
    QPoint corner(contents.width() - 2, contents.height() - 2);
    QPoint inPicture = corner +
                       QPoint(picture.width() - contents.width() - frame, picture.height() - contents.height() - frame);
    EXPECT_EQ(picture.pixelColor(inPicture), contents.pixelColor(corner))
        << "the picture's bottom right is not the dialog's";
    // A dialog larger than the screen starts at its top left, so that its title bar is there.
    EXPECT_TRUE(area.contains(whole.topLeft())) << Describe(whole) << " starts off the screen's " << Describe(area);
    if (whole.width() <= area.width() && whole.height() <= area.height()) {
        EXPECT_TRUE(area.contains(whole)) << Describe(whole) << " leaves the screen's " << Describe(area);
        EXPECT_LE((whole.center() - area.center()).manhattanLength(), 2) << Describe(whole);
    }
}

// A list's heading and a line of it, as the dialog's procedure shows them.
struct HeadedList {
    std::string_view dialog;
    int heading;
    std::string headingText;
    std::string line;
};

// Where the list draws the first character of its lines, in the dialog's client.
int LineTextX(QListWidget* list, QWidget* client) {
    QStyleOptionViewItem option;
    option.initFrom(list);
    option.rect = list->visualItemRect(list->item(0));
    option.features |= QStyleOptionViewItem::HasDisplay;
    option.text = list->item(0)->text();
    QRect text = list->style()->subElementRect(QStyle::SE_ItemViewItemText, &option, list);
    int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
    return list->viewport()->mapTo(client, text.topLeft()).x() + margin;
}

int LabelTextX(QLabel* label, QWidget* client) {
    return label->mapTo(client, label->contentsRect().topLeft()).x() + label->margin();
}

class HeadingLayout : public DialogLayout {};

// Each word of a list's heading stands over the column it names, within a third of a
// character: the heading is drawn in the lines' fixed-pitch font from where the lines start.
TEST_F(HeadingLayout, EveryListHeadingSitsOverItsColumns) {
    EventRecord event;
    event.inUse = 1;
    event.month = 12, event.day = 25, event.year = 1993, event.earlyDays = 3;
    event.notice = "Team meeting";
    const HeadedList lists[] = {
        {"DLG_LISTDATE", 103, EventListHeading(1), FormatEventLine(1, 12, event)},
        {"DLG_MULTIDATES", 103, DueListHeader(1), FormatDueLine(1, event)},
        {"DLG_LISTTICKLER", 101, "", "Wednesday  Water the plants"},
        {"DLG_LISTJOB", 106, "", "      1  Grace Hopper  (Compilers)"},
        {"DLG_LOGLIST", 102, "", "09/14/93   9:30 AM  Log off      1:30"},
    };
    for (const HeadedList& c : lists) {
        SCOPED_TRACE(std::string(c.dialog));
        const DialogTemplate& tmpl = *FindDialogTemplate(c.dialog);
        WindowHandle dialog = ui_->CreateDialog(tmpl.name, kNoWindow, [&](WindowHandle d, Msg m, WParam, LParam) {
            if (m != WM_INITDIALOG) return false;
            if (!c.headingText.empty()) ui_->SetDlgItemText(d, c.heading, c.headingText);
            ui_->SetDlgItemFont(d, c.heading, ui_->GetStockFont(StockFont::SystemFixed));
            ui_->SetDlgItemFont(d, 302, ui_->GetStockFont(StockFont::SystemFixed));
            ui_->ListAddString(d, 302, c.line);
            return true;
        });
        ASSERT_NE(dialog, kNoWindow);
        QWidget* top = dynamic_cast<qt::QtUi&>(*ui_).WidgetOf(dialog);
        QLabel* label = nullptr;
        QListWidget* list = nullptr;
        for (QWidget* widget : top->findChildren<QWidget*>()) {
            QVariant index = widget->property("kivIndex");
            if (!index.isValid()) continue;
            const ControlTemplate& ct = tmpl.controls[static_cast<std::size_t>(index.toInt())];
            if (ct.id == c.heading && ct.kind == ControlKind::LeftText) label = qobject_cast<QLabel*>(widget);
            if (ct.kind == ControlKind::ListBox) list = qobject_cast<QListWidget*>(widget);
        }
        ASSERT_NE(label, nullptr);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(label->font(), list->font());
        QWidget* client = label->parentWidget();
        QFontMetrics metrics(list->font());
        QString heading = label->text();
        QString line = list->item(0)->text();
        int headingX = LabelTextX(label, client), lineX = LineTextX(list, client);
        // Each word of the heading starts where the same column of the line does.
        for (int k = 0; k < heading.size(); ++k) {
            if (heading[k] == u' ' || (k > 0 && heading[k - 1] != u' ')) continue;
            int wordX = headingX + metrics.horizontalAdvance(heading.left(k));
            int columnX = lineX + metrics.horizontalAdvance(line.left(k));
            EXPECT_LE(std::abs(wordX - columnX), metrics.averageCharWidth() / 3)
                << "\"" << heading.mid(k).section(u' ', 0, 0).toStdString() << "\" at " << wordX
                << " px, its column at " << columnX;
        }
        ui_->DestroyWindow(dialog);
    }
}

// The name becomes part of the test's name, so template names must be unique and made of letters,
// digits and underscores.
std::string TemplateName(const ::testing::TestParamInfo<const DialogTemplate*>& info) {
    return std::string(info.param->name);
}

INSTANTIATE_TEST_SUITE_P(EveryTemplate, DialogLayout, ::testing::ValuesIn(AllDialogTemplates()), TemplateName);

}  // namespace
}  // namespace kiv::testing
