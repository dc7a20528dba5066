/*
 * Keeps the rules of a dialog control's state: which kinds take clicks, focus or a mark, how a
 * template fills a new model, and how list edits carry the selection along. Adding a line finds
 * its place and leaves the change to the insert.
 */
#include "platform/ui/control_model.h"

#include <algorithm>

namespace kiv {

bool IsPushButton(ControlKind kind) { return kind == ControlKind::PushButton || kind == ControlKind::DefPushButton; }

bool IsButton(ControlKind kind) {
    return IsPushButton(kind) || kind == ControlKind::RadioButton || kind == ControlKind::CheckBox ||
           kind == ControlKind::OwnerDraw;
}

bool TakesInput(ControlKind kind) {
    return IsButton(kind) || kind == ControlKind::Edit || kind == ControlKind::ListBox;
}

bool HoldsMark(ControlKind kind) { return kind == ControlKind::CheckBox || kind == ControlKind::RadioButton; }

ControlModel ModelOfTemplate(const ControlTemplate& tmpl, int index, int listCapacity) {
    ControlModel control;
    // Only the address is kept, so the template must outlive the model.
    control.tmpl = &tmpl;
    control.index = index;
    control.text = std::string(tmpl.text);
    control.enabled = !(tmpl.flags & CF_DISABLED);
    control.visible = !(tmpl.flags & CF_HIDDEN);
    control.capacity = listCapacity;
    return control;
}

int AddListLine(ControlModel& list, const std::string& text) {
    if (static_cast<int>(list.lines.size()) >= list.capacity) return LB_ERRSPACE;
    auto at = list.lines.end();
    // Equal texts go after those already there: "b" added to "a", "b" lands at 2. The search
    // relies on the lines being in order already.
    if (list.tmpl->flags & CF_SORT)
        at = std::upper_bound(list.lines.begin(), list.lines.end(), text,
                              [](const std::string& t, const ListLine& line) { return t < line.text; });
    return InsertListLine(list, static_cast<int>(at - list.lines.begin()), text);
}

int InsertListLine(ControlModel& list, int index, const std::string& text) {
    if (index < -1 || index > static_cast<int>(list.lines.size())) return LB_ERR;
    if (static_cast<int>(list.lines.size()) >= list.capacity) return LB_ERRSPACE;
    if (index == -1) index = static_cast<int>(list.lines.size());
    list.lines.insert(list.lines.begin() + index, {text, 0});
    if (list.selected >= index) ++list.selected;
    return index;
}

int DeleteListLine(ControlModel& list, int index) {
    if (index < 0 || index >= static_cast<int>(list.lines.size())) return LB_ERR;
    list.lines.erase(list.lines.begin() + index);
    // Deleting the selected line leaves none selected; the result is the number of lines left, not
    // an index.
    if (list.selected == index) list.selected = LB_ERR;
    else if (list.selected > index) --list.selected;
    return static_cast<int>(list.lines.size());
}

int SelectListLine(ControlModel& list, int index) {
    // A negative index clears the selection, while one past the end leaves it alone, though both
    // answer LB_ERR.
    if (index < 0) {
        list.selected = LB_ERR;
        return LB_ERR;
    }
    if (index >= static_cast<int>(list.lines.size())) return LB_ERR;
    list.selected = index;
    return index;
}

void ClearListLines(ControlModel& list) {
    list.lines.clear();
    list.selected = LB_ERR;
}

}  // namespace kiv
