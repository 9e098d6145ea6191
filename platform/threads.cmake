# SPDX-License-Identifier: GPL-3.0-or-later
# The program's one pool of threads, sized by QUILLON_THREADS or the processor's cores.
find_package(Threads REQUIRED)
add_library(quillon_threads STATIC
    ${CMAKE_CURRENT_LIST_DIR}/cores.cpp
    ${CMAKE_CURRENT_LIST_DIR}/thread_pool.cpp)
target_link_libraries(quillon_threads PUBLIC Qt6::Core Threads::Threads)
