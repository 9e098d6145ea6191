# SPDX-License-Identifier: GPL-3.0-or-later
# The Jet reader helper: libmdb runs only in this separate process, under a seccomp
# filter. quillon-jet-reader-test is the same helper obeying --test-act (a forbidden
# call, a loop, a flood...) for the tests; it is never installed.
pkg_check_modules(SECCOMP REQUIRED IMPORTED_TARGET libseccomp)
foreach(helper quillon-jet-reader quillon-jet-reader-test)
    add_executable(${helper}
        ${CMAKE_CURRENT_LIST_DIR}/jet_reader/main.cpp
        ${CMAKE_CURRENT_LIST_DIR}/jet_reader/jet_table_rows.cpp
        ${CMAKE_CURRENT_LIST_DIR}/jet_reader/jet_values.cpp
        ${CMAKE_CURRENT_LIST_DIR}/jet_reader/netlist_tables.cpp
        ${CMAKE_CURRENT_LIST_DIR}/jet_reader/out_of_memory.cpp
        ${CMAKE_CURRENT_LIST_DIR}/jet_reader/sandbox.cpp)
    target_link_libraries(${helper} PRIVATE PkgConfig::LIBMDB PkgConfig::SECCOMP)
    set_target_properties(${helper} PROPERTIES AUTOMOC OFF)
endforeach()
target_sources(quillon-jet-reader-test PRIVATE ${CMAKE_CURRENT_LIST_DIR}/jet_reader/test_acts.cpp)
target_compile_definitions(quillon-jet-reader-test PRIVATE QUILLON_READER_TEST_ACTS)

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
