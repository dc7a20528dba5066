/*
 * Tells assistive programs, through Qt's accessibility layer, what Kiv's own widgets show and lets
 * them press what can be pressed. InstallAccessibility registers KivAccessible, which Qt calls for
 * an object that has no interface yet and which picks a class by the widget's type. Painted texts
 * and menu bar items are not widgets, so PaintedPanel and JoinedMenuBar make the interfaces for
 * them, register them with QAccessible, which then owns them, and keep only their ids. Actions are
 * passed to the real button or menu action, so the program reacts as it does to the user.
 */
#include "platform/qt/qt_accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <algorithm>
#include <map>
#include <memory>

#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/qt_windows.h"

namespace kiv::qt {

namespace {

// A menu item's text as read: no access-key marks, no mark of the right end ("\b").
QString ReadableText(QString text) {
    text.remove(QChar(u'\b'));
    return WithoutAccessMarks(text);
}

// ---- Texts a procedure painted -------------------------------------------------------------

// One text of a painted window, as a static text at its place.
class PaintedTextItem : public QAccessibleInterface {
public:
    PaintedTextItem(ClientArea* area, PaintedText text) : area_(area), text_(std::move(text)) {}
    bool isValid() const override { return area_ != nullptr; }
    // There is no QObject behind a painted text, so the item can be found only through its
    // registered id, and PaintedPanel compares interfaces instead of objects.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return area_ ? area_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(area_.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    // Runs of white space, line breaks among them, become single spaces: "Total \n 5" is read as
    // "Total 5".
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name ? text_.text.simplified() : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    // The text's place is kept in the area's coordinates, while QAccessible wants the screen's:
    // with the area at (100, 200), a text at (10, 20) is reported at (110, 220).
    QRect rect() const override {
        if (!area_) return {};
        return QRect(area_->mapToGlobal(text_.rect.topLeft()), text_.rect.size());
    }
    QAccessible::Role role() const override { return QAccessible::StaticText; }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.readOnly = true;
        return state;
    }

private:
    // Becomes null when the area is destroyed. An assistive program may still hold the item then,
    // which is why isValid, window and rect test it.
    QPointer<ClientArea> area_;
    PaintedText text_;
};

// The client area a window procedure paints: a panel of the texts painted on it, in
// reading order (top to bottom, then left to right).
class PaintedPanel : public QAccessibleWidget {
public:
    explicit PaintedPanel(ClientArea* area) : QAccessibleWidget(area, QAccessible::Pane) {}
    // The items are owned by QAccessible, not by the panel, so they would stay registered after it
    // if they were not deleted here.
    ~PaintedPanel() override { Forget(); }

    // Like child and indexOfChild, this brings the items up to date first, so the answer fits what
    // is painted now. That is why the lists are mutable in const methods.
    int childCount() const override {
        Refresh();
        return static_cast<int>(items_.size());
    }
    QAccessibleInterface* child(int index) const override {
        Refresh();
        if (index < 0 || index >= static_cast<int>(items_.size())) return nullptr;
        return QAccessible::accessibleInterface(items_[static_cast<std::size_t>(index)]);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        Refresh();
        // Both sides are interface pointers from QAccessible's own table, so the same item
        // compares equal.
        for (std::size_t i = 0; i < items_.size(); ++i)
            if (QAccessible::accessibleInterface(items_[i]) == child) return static_cast<int>(i);
        return -1;
    }
    // The painted area is named by its window's title; other kinds of text come from the base
    // class.
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) return widget()->window()->windowTitle();
        return QAccessibleWidget::text(t);
    }

private:
    ClientArea* Area() const { return static_cast<ClientArea*>(widget()); }

    // What a screen reader reads, in reading order: each named area, and each painted text
    // that lies in none of them.
    std::vector<PaintedText> Readable() const {
        // Named areas are taken whole, with their own texts standing for what is painted inside
        // them.
        std::vector<PaintedText> readable = Area()->Named();
        for (const PaintedText& text : Area()->Painted()) {
            if (text.text.trimmed().isEmpty()) continue;
            // The centre decides, so a text that sticks out a little still belongs to the area. In
            // an area 100 wide and 20 high at (0, 0), a text 16 by 10 at (90, 5) has its centre at
            // (97, 9) and is left out.
            bool named = std::any_of(Area()->Named().begin(), Area()->Named().end(),
                                     [&](const PaintedText& area) { return area.rect.contains(text.rect.center()); });
            if (!named) readable.push_back(text);
        }
        // The pair compares tops first and left edges only when the tops are equal: a text at top
        // 0, left 90 comes before one at top 20, left 5.
        std::sort(readable.begin(), readable.end(), [](const PaintedText& a, const PaintedText& b) {
            return std::pair(a.rect.top(), a.rect.left()) < std::pair(b.rect.top(), b.rect.left());
        });
        return readable;
    }

    // The items are made anew whenever what is read changed.
    void Refresh() const {
        std::vector<PaintedText> readable = Readable();
        std::vector<QString> now;
        for (const PaintedText& text : readable) now.push_back(text.text + QString::number(text.rect.x()));
        // Unchanged content keeps its items, so the ids and pointers an assistive program holds
        // stay good between calls.
        if (now == shown_) return;
        // From here the old ids and interface pointers are dead; code in this class must fetch
        // items by their new ids and not keep a pointer across a Refresh.
        Forget();
        for (const PaintedText& text : readable)
            items_.push_back(QAccessible::registerAccessibleInterface(new PaintedTextItem(Area(), text)));
        // Set last, because Forget has just cleared it.
        shown_ = std::move(now);
    }
    // Deleting by id also destroys the PaintedTextItem itself, so nothing here calls delete on
    // one.
    void Forget() const {
        for (QAccessible::Id id : items_) QAccessible::deleteAccessibleInterface(id);
        items_.clear();
        shown_.clear();
    }

    mutable std::vector<QAccessible::Id> items_;
    mutable std::vector<QString> shown_;
};

// ---- Buttons ---------------------------------------------------------------------------------

// A radio button or check box: its role and mark, and the press and toggle actions, which
// click it as the user's click does (the procedure sets the mark).
class MarkButton : public QAccessibleWidget {
public:
    MarkButton(QAbstractButton* button, QAccessible::Role role) : QAccessibleWidget(button, role) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) return ReadableText(Button()->text());
        return QAccessibleWidget::text(t);
    }
    // The base state covers what widgets have in common, such as focus and being disabled; the
    // mark has to be added here.
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = true;
        state.checked = Button()->isChecked();
        return state;
    }
    // The base's actions, such as setting the focus, are kept after the two added here, and
    // doAction passes them on to the base.
    QStringList actionNames() const override {
        return QStringList{pressAction(), toggleAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override {
        if (action == pressAction() || action == toggleAction()) {
            // Both actions make the same click and do not set the mark directly, so the procedure
            // stays the one that decides it. A disabled button ignores them.
            if (Button()->isEnabled()) Button()->click();
            return;
        }
        QAccessibleWidget::doAction(action);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QAbstractButton* Button() const { return static_cast<QAbstractButton*>(widget()); }
};

// An owner-drawn button, named by the text its procedure gave it; press presses it as the
// mouse does.
class OwnerDrawnButton : public QAccessibleWidget {
public:
    explicit OwnerDrawnButton(OwnerDrawButton* button) : QAccessibleWidget(button, QAccessible::Button) {}
    QStringList actionNames() const override { return QStringList{pressAction()} + QAccessibleWidget::actionNames(); }
    // Only the press is handled here; other actions go to the base, which offered them in
    // actionNames.
    void doAction(const QString& action) override {
        if (action == pressAction()) static_cast<OwnerDrawButton*>(widget())->PressByHand();
        else QAccessibleWidget::doAction(action);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }
};

// A group box: its title, and the label of each control it frames.
class FramingGroup : public QAccessibleWidget {
public:
    explicit FramingGroup(QGroupBox* group) : QAccessibleWidget(group, QAccessible::Grouping) {}
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) return ReadableText(static_cast<QGroupBox*>(widget())->title());
        return QAccessibleWidget::text(t);
    }
    // The framed controls are siblings of the group box, not its children, so Qt's parent links do
    // not tell which ones it frames; their geometry does.
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation match) const override {
        // Each pair says how the other relates to the group box: it is labelled by it.
        QList<QPair<QAccessibleInterface*, QAccessible::Relation>> found = QAccessibleWidget::relations(match);
        // The caller says which relations it wants, and the search is skipped when Labelled is not
        // among them.
        if (!(match & QAccessible::Labelled) || !widget()->parentWidget()) return found;
        // The box and its siblings share a parent, so their geometries are in the same coordinates
        // and can be compared directly.
        QRect frame = widget()->geometry();
        for (QWidget* sibling : widget()->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            // A control must lie wholly inside: in a frame 200 wide from x 10, one 80 wide at x 20
            // can count, one 80 wide at x 150 does not. isHidden is true only for controls hidden
            // on purpose, so those of a window not shown yet still count.
            if (sibling == widget() || sibling->isHidden() || !frame.contains(sibling->geometry())) continue;
            if (QAccessibleInterface* framed = QAccessible::queryAccessibleInterface(sibling))
                found.append({framed, QAccessible::Labelled});
        }
        return found;
    }
};

// ---- The menu bar ------------------------------------------------------------------------------

// An item of the menu bar: its menu as its child; press opens the menu or chooses the item.
class BarItem : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    // main is the bar the item is reported under, and bar the one that really holds the action.
    // They differ for items of the bar in the corner.
    BarItem(QMenuBar* main, QMenuBar* bar, QAction* action) : main_(main), bar_(bar), action_(action) {}
    bool isValid() const override { return main_ && bar_ && action_; }
    QObject* object() const override { return action_; }
    QWindow* window() const override { return main_ ? main_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(main_.data()); }
    // The menu is the single child, at index 0; an item without a menu has none.
    QAccessibleInterface* child(int index) const override {
        return index == 0 && Menu() ? QAccessible::queryAccessibleInterface(Menu()) : nullptr;
    }
    int childCount() const override { return Menu() ? 1 : 0; }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return Menu() && child && child->object() == Menu() ? 0 : -1;
    }
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name && action_ ? ReadableText(action_->text()) : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    // The place is asked of the bar that holds the action, since the main bar has no geometry for
    // an item of the corner bar.
    QRect rect() const override {
        if (!bar_ || !action_) return {};
        QRect r = bar_->actionGeometry(action_);
        return QRect(bar_->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override { return QAccessible::MenuItem; }
    QAccessible::State state() const override {
        QAccessible::State state;
        if (!action_ || !action_->isEnabled()) state.disabled = true;
        state.focusable = true;
        if (Menu()) state.hasPopup = true;
        return state;
    }
    // QAccessible reaches the action methods only through this cast. The classes based on
    // QAccessibleWidget inherit it; this one has to answer for itself.
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override {
        // Tested again at the time of the call, as the action may have been disabled or destroyed
        // since its state was read.
        if (action != pressAction() || !action_ || !action_->isEnabled()) return;
        // Making the action active opens its menu, where triggering it would not; an item without
        // a menu is triggered as if chosen.
        if (Menu()) bar_->setActiveAction(action_);
        else action_->trigger();
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QMenu* Menu() const { return action_ ? action_->menu() : nullptr; }
    // These turn null when the bars or the action are destroyed, so an item that outlives them
    // reports itself invalid and does nothing.
    QPointer<QMenuBar> main_;
    QPointer<QMenuBar> bar_;
    QPointer<QAction> action_;
};

// The main menu bar with the items of the bar at its right end among its own.
class JoinedMenuBar : public QAccessibleWidget {
public:
    explicit JoinedMenuBar(QMenuBar* bar) : QAccessibleWidget(bar, QAccessible::MenuBar) {}

    int childCount() const override { return static_cast<int>(Items().size()); }
    QAccessibleInterface* child(int index) const override {
        auto items = Items();
        if (index < 0 || index >= static_cast<int>(items.size())) return nullptr;
        auto [bar, action] = items[static_cast<std::size_t>(index)];
        // An action seen for the first time gets the id 0 from the map. The interface is made
        // then, or again when QAccessible no longer knows the id; otherwise the same one is
        // reused, so an item keeps its identity between calls.
        QAccessible::Id& id = ids_[action];
        if (id == 0 || !QAccessible::accessibleInterface(id))
            id = QAccessible::registerAccessibleInterface(new BarItem(Bar(), bar, action));
        return QAccessible::accessibleInterface(id);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        auto items = Items();
        // Compared by action, which BarItem returns as its object, so no interface has to be made
        // for the search.
        for (std::size_t i = 0; i < items.size(); ++i)
            if (child && child->object() == items[i].second) return static_cast<int>(i);
        return -1;
    }

private:
    QMenuBar* Bar() const { return static_cast<QMenuBar*>(widget()); }
    // Collected anew at each call, so items added, hidden or removed are noticed without a signal.
    // The order sets the child indexes: File, a separator and Help in the main bar and one item in
    // the corner bar give 0, 1 and 2, the separator being left out.
    std::vector<std::pair<QMenuBar*, QAction*>> Items() const {
        std::vector<std::pair<QMenuBar*, QAction*>> items;
        auto add = [&](QMenuBar* bar) {
            if (!bar) return;
            for (QAction* action : bar->actions())
                if (action->isVisible() && !action->isSeparator()) items.emplace_back(bar, action);
        };
        add(Bar());
        // With no corner widget, or one that is not a menu bar, the cast gives null and add does
        // nothing.
        add(qobject_cast<QMenuBar*>(Bar()->cornerWidget(Qt::TopRightCorner)));
        return items;
    }
    mutable std::map<QAction*, QAccessible::Id> ids_;
};

// A null result tells Qt to go on to its other factories, so widgets not named here keep Qt's own
// interfaces. The casts ask for Kiv's classes: a plain QCheckBox is not matched. An interface
// returned belongs to Qt.
QAccessibleInterface* KivAccessible(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget) return nullptr;
    if (auto* radio = dynamic_cast<RadioButton*>(widget)) return new MarkButton(radio, QAccessible::RadioButton);
    if (auto* check = dynamic_cast<CheckBox*>(widget)) return new MarkButton(check, QAccessible::CheckBox);
    if (auto* cell = dynamic_cast<OwnerDrawButton*>(widget)) return new OwnerDrawnButton(cell);
    if (auto* group = dynamic_cast<GroupBox*>(widget)) return new FramingGroup(group);
    // Only a client area directly in a main widget is read as painted texts, and the menu bar
    // below has the same condition.
    if (auto* area = dynamic_cast<ClientArea*>(widget); area && dynamic_cast<MainWidget*>(area->parentWidget()))
        return new PaintedPanel(area);
    if (auto* bar = qobject_cast<QMenuBar*>(widget); bar && dynamic_cast<MainWidget*>(bar->parentWidget()))
        return new JoinedMenuBar(bar);
    return nullptr;
}

}  // namespace

// Calls after the first do nothing. Qt keeps an interface once it has made it for an object, so
// this has to run before the widgets are first asked about. Qt tries the factory installed last
// first, which puts this one ahead of those already there.
void InstallAccessibility() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    QAccessible::installFactory(KivAccessible);
}

}  // namespace kiv::qt
