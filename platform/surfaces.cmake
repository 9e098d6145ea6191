# SPDX-License-Identifier: GPL-3.0-or-later
# The drawing surfaces: the screen image and the printer's page, implementing the
# display's Surface and PrintPage (headers only: the surfaces need none of its routines).
add_library(quillon_surfaces STATIC
    ${CMAKE_CURRENT_LIST_DIR}/band_surface.cpp
    ${CMAKE_CURRENT_LIST_DIR}/glyph_masks.cpp
    ${CMAKE_CURRENT_LIST_DIR}/image_surface.cpp
    ${CMAKE_CURRENT_LIST_DIR}/label_cache.cpp
    ${CMAKE_CURRENT_LIST_DIR}/painter_items.cpp
    ${CMAKE_CURRENT_LIST_DIR}/pixel_writer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/printer_page.cpp
)
target_link_libraries(quillon_surfaces PUBLIC quillon_threads Qt6::Gui Qt6::Widgets Qt6::PrintSupport)
