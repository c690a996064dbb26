#pragma once

#include "frame/main_window_model.h"

namespace velmora {

// The program's menus and its twenty-position toolbar, over the commands the
// subsystems carry out.
MainWindowLayout mainWindowLayout();

} // namespace velmora
