# SPDX-License-Identifier: GPL-3.0-or-later
# The window's adapters: the registry and launcher, the Qt dialogs, the canvas widget.
add_library(quillon_system_info STATIC system_info.cpp system_info.h)
target_link_libraries(quillon_system_info PUBLIC Qt6::Core)

add_library(quillon_qt_dialogs STATIC qt_dialogs.cpp qt_dialogs.h)
target_link_libraries(quillon_qt_dialogs PUBLIC Qt6::Widgets)

add_library(quillon_canvas_widget STATIC canvas_widget.cpp canvas_widget.h)
target_link_libraries(quillon_canvas_widget PUBLIC Qt6::Widgets quillon_surfaces)

add_library(quillon_window_place STATIC window_place.cpp window_place.h tool_window.cpp tool_window.h)
target_link_libraries(quillon_window_place PUBLIC Qt6::Widgets)
