# The program on POSIX: the core on GLib, with GTK 3 and GIO in a module that
# is loaded only when a display or a default application is needed.
find_package(PkgConfig REQUIRED)
pkg_check_modules(GLIB2 REQUIRED IMPORTED_TARGET glib-2.0)
pkg_check_modules(GTK3 REQUIRED IMPORTED_TARGET gtk+-3.0 gio-unix-2.0)
find_package(Threads REQUIRED)

add_library(asklet_platform_posix STATIC
  platform/desktop_launch-posix.cc
  platform/desktop_module_loader-posix.cc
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
target_link_libraries(asklet_platform_posix PUBLIC asklet_core PkgConfig::GLIB2 Threads::Threads
                      ${CMAKE_DL_LIBS})

# GTK message boxes and GIO's default applications. It lies beside the program
# in the build tree and in lib/asklet when installed; it exports one symbol.
add_library(asklet-desktop MODULE
  platform/default_application-posix.cc
  platform/desktop_module-posix.cc
  platform/gtk_message_box-posix.cc
  platform/utf8-posix.cc
)
set_target_properties(asklet-desktop PROPERTIES PREFIX "" CXX_VISIBILITY_PRESET hidden
                      VISIBILITY_INLINES_HIDDEN ON)
target_include_directories(asklet-desktop PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(asklet-desktop PRIVATE PkgConfig::GTK3 Threads::Threads)

add_executable(asklet platform/entry-posix.cc)
# The C++ runtime linked in, in the module too: only what is used is loaded,
# which saves about 1 MiB and a third of a millisecond at every start. The
# module keeps its copy to itself, since its symbols join the global scope.
target_link_options(asklet PRIVATE -static-libstdc++ -static-libgcc)
target_link_options(asklet-desktop PRIVATE -static-libstdc++ -static-libgcc
                    -Wl,--exclude-libs,ALL)
target_link_libraries(asklet PRIVATE asklet_core asklet_platform_posix)
add_dependencies(asklet asklet-desktop)  # the program is never built without it
install(TARGETS asklet)
install(TARGETS asklet-desktop LIBRARY DESTINATION lib/asklet)

# The bundled example, beside the program that reads it.
configure_file(examples/askletParam.txt ${CMAKE_CURRENT_BINARY_DIR}/askletParam.txt COPYONLY)
