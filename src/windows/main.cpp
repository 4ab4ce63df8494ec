// glimvora: shows an ANSI art file on the Windows console and waits for
// Enter; with /T it deletes the file afterwards.
#include <windows.h>

#include <span>
#include <string>
#include <vector>

#include "console/console.hpp"
#include "front/viewer.hpp"
#include "windows/command_line.hpp"
#include "windows/standard_error_line.hpp"
#include "windows/wide_text.hpp"
#include "windows/windows_console.hpp"
#include "windows/windows_environment.hpp"

int main() {
  using namespace glimvora;
  // The console starts before anything else: every screen begins from it.
  windows::WindowsConsole port;
  console::Console console(port.start_state(), port.display(), port.keys());
  windows::WindowsEnvironment environment;
  windows::StandardErrorLine errors;
  front::Viewer viewer(console, environment, port, errors);

  // The system hands over the whole command line; it is split here.
  std::vector<std::string> words;
  for (const std::wstring& word : windows::split_command_line(std::wstring_view(GetCommandLineW())))
    words.push_back(windows::utf8_from_wide(word));
  std::vector<const char*> arguments;
  for (const std::string& word : words) arguments.push_back(word.c_str());

  const int status = viewer.run(std::span<const char* const>(arguments));
  port.restore();
  return status;
}
