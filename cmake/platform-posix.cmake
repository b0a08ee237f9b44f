# The program on POSIX: the core on GLib, GIO and GTK 3.
find_package(PkgConfig REQUIRED)
pkg_check_modules(GTK3 REQUIRED IMPORTED_TARGET gtk+-3.0 gio-unix-2.0)

add_library(asklet_platform_posix STATIC
  platform/desktop_launch-posix.cc
  platform/gtk_message_box-posix.cc
  platform/message_box-posix.cc
  platform/message_box_layout-posix.cc
  platform/module-posix.cc
  platform/shell-posix.cc
  platform/shortcut_text.cc
  platform/terminal_box-posix.cc
  platform/terminal_box_text-posix.cc
  platform/threads-posix.cc
  platform/utf8-posix.cc
  platform/wide_text-portable.cc
)
target_include_directories(asklet_platform_posix PUBLIC ${PROJECT_SOURCE_DIR})
find_package(Threads REQUIRED)
target_link_libraries(asklet_platform_posix PUBLIC asklet_core PkgConfig::GTK3 Threads::Threads)

add_executable(asklet platform/entry-posix.cc)
target_link_libraries(asklet PRIVATE asklet_core asklet_platform_posix)
install(TARGETS asklet)

# The bundled example, beside the program that reads it.
configure_file(examples/askletParam.txt ${CMAKE_CURRENT_BINARY_DIR}/askletParam.txt COPYONLY)
