# The program for Windows: asklet.exe, a GUI program with the Unicode entry,
# its C and C++ runtime linked in so that it runs on a clean Windows.
add_executable(asklet WIN32
  platform/entry-win32.cc
  platform/message_box-win32.cc
  platform/module-win32.cc
  platform/shell-win32.cc
  platform/shortcut_text.cc
  platform/threads-win32.cc
  platform/wide_text-win32.cc
)
target_compile_definitions(asklet PRIVATE UNICODE _UNICODE WIN32_LEAN_AND_MEAN)
target_compile_options(asklet PRIVATE -municode)
target_link_options(asklet PRIVATE -municode -static)
target_link_libraries(asklet PRIVATE asklet_core ole32 uuid shell32)
