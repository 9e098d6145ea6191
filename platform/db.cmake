# The Jet reader helper: libmdb runs only in this separate process.
add_executable(quillon-jet-reader
    ${CMAKE_CURRENT_LIST_DIR}/jet_reader/main.cpp
    ${CMAKE_CURRENT_LIST_DIR}/jet_reader/jet_table_rows.cpp
    ${CMAKE_CURRENT_LIST_DIR}/jet_reader/jet_values.cpp)
target_link_libraries(quillon-jet-reader PRIVATE PkgConfig::LIBMDB)
set_target_properties(quillon-jet-reader PROPERTIES AUTOMOC OFF)

# The database layer: the board file's tables, answered directly or from an in-memory
# SQLite copy.
add_library(quillon_platform_db STATIC
    ${CMAKE_CURRENT_LIST_DIR}/board_database.cpp
    ${CMAKE_CURRENT_LIST_DIR}/jet_text_order.cpp
    ${CMAKE_CURRENT_LIST_DIR}/reader_process.cpp
    ${CMAKE_CURRENT_LIST_DIR}/reader_stream.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sqlite_board_store.cpp
    ${CMAKE_CURRENT_LIST_DIR}/stored_tables.cpp)
target_link_libraries(quillon_platform_db PUBLIC Qt6::Core PRIVATE PkgConfig::SQLITE3)
add_dependencies(quillon_platform_db quillon-jet-reader)
