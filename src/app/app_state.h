// The main window's state (layout, status text, menus) and the operation in progress.
#pragma once

#include <cstdint>

namespace kiv {

// Values of OperationMode: the operation in progress, set before a dialog is run and
// read by the dialog to choose its captions, buttons and behaviour.
inline constexpr std::int16_t ModeNone = 0;
inline constexpr std::int16_t ModeEdit = 1;
inline constexpr std::int16_t ModeDelete = 2;
inline constexpr std::int16_t ModeViewSaved = 3;
inline constexpr std::int16_t ModeAdd = 4;
inline constexpr std::int16_t ModeLogOn = 5;
inline constexpr std::int16_t ModeListWorkLog = 6;
inline constexpr std::int16_t ModeListComputerLog = 7;
inline constexpr std::int16_t ModeView = 8;
inline constexpr std::int16_t ModeToday = 9;

struct AppState {
    std::int16_t OperationMode = ModeNone;
    // The record number chosen last in a list dialog (event, tickler or client); -1 for none.
    std::int32_t SelectedRecord = -1;
};

}  // namespace kiv
