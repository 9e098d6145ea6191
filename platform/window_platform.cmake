# The window's adapters: the registry and launcher, the Qt dialogs, the canvas widget.
add_library(quillon_system_info STATIC system_info.cpp system_info.h)
target_link_libraries(quillon_system_info PUBLIC Qt6::Core)
