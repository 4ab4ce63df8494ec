#include "windows/windows_environment.hpp"

#include "windows/wide_text.hpp"

namespace glimvora::windows {

namespace {

int last_error() { return static_cast<int>(GetLastError()); }

int identity_of(HANDLE file, FileIdentity& identity) {
  identity = {};
  if (GetFileType(file) != FILE_TYPE_DISK) return 0;  // a pipe, the console, a device
  BY_HANDLE_FILE_INFORMATION info;
  // Not known is not regular, so nothing is deleted on it. (Wine knows
  // nothing of a standard input redirected from a file.)
  if (!GetFileInformationByHandle(file, &info)) return 0;
  if (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
    identity.kind = FileKind::Link;
  } else if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
    identity.kind = FileKind::Directory;
  } else {
    identity.kind = FileKind::Regular;
  }
  identity.device = info.dwVolumeSerialNumber;
  identity.inode = (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
  return 0;
}

}  // namespace

WindowsEnvironment::~WindowsEnvironment() {
  close_input();
  forget_deletion_candidate();
}

int WindowsEnvironment::open_input(const char* name_text) {
  const std::string_view name(name_text);
  if (name.empty()) {
    input_ = GetStdHandle(STD_INPUT_HANDLE);
    standard_input_ = true;
    return 0;
  }
  name_ = wide_from_utf8(name);
  // Other processes may go on reading and writing the file meanwhile.
  const HANDLE file = CreateFileW(name_.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (file == INVALID_HANDLE_VALUE) return last_error();
  input_ = file;
  standard_input_ = false;
  return 0;
}

int WindowsEnvironment::input_identity(FileIdentity& identity) { return identity_of(input_, identity); }

bool WindowsEnvironment::input_is_keyboard() {
  DWORD mode = 0;
  return GetConsoleMode(input_, &mode) != FALSE;  // the console's input, however named
}

bool WindowsEnvironment::input_ready() {
  const HANDLE in = input_;
  switch (GetFileType(in)) {
    case FILE_TYPE_DISK: return true;
    case FILE_TYPE_PIPE: {
      DWORD waiting = 0;
      return PeekNamedPipe(in, nullptr, 0, nullptr, &waiting, nullptr) && waiting > 0;
    }
    default: return false;  // the console, a device: a read may wait for the user
  }
}

long WindowsEnvironment::read_input(std::uint8_t* buffer, std::size_t capacity) {
  DWORD count = 0;
  if (ReadFile(input_, buffer, static_cast<DWORD>(capacity), &count, nullptr)) {
    return static_cast<long>(count);
  }
  const DWORD error = GetLastError();
  // The writer of a pipe has closed it: the end of the input.
  if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF) return 0;
  return -static_cast<long>(error);
}

int WindowsEnvironment::close_input() {
  const HANDLE in = input_;
  input_ = nullptr;
  if (in == nullptr || standard_input_) return 0;
  return CloseHandle(in) ? 0 : last_error();
}

int WindowsEnvironment::identify_opened_name(FileIdentity& identity) {
  forget_deletion_candidate();
  // The name itself, not a link's target; opened so that it can be deleted
  // through this very handle.
  const HANDLE file = CreateFileW(
      name_.c_str(), DELETE | FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
      nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return last_error();
  candidate_ = file;
  return identity_of(file, identity);
}

int WindowsEnvironment::delete_opened_name() {
  if (candidate_ == nullptr) {
    FileIdentity unused;
    if (const int error = identify_opened_name(unused); error != 0) return error;
  }
  FILE_DISPOSITION_INFO disposition{};
  disposition.DeleteFile = TRUE;
  const bool deleted =
      SetFileInformationByHandle(candidate_, FileDispositionInfo, &disposition, sizeof disposition);
  const int error = deleted ? 0 : last_error();
  // The file goes when its last handle closes.
  forget_deletion_candidate();
  return error;
}

bool WindowsEnvironment::text_is_utf8() { return GetConsoleOutputCP() == CP_UTF8; }

std::string_view WindowsEnvironment::error_text(int error) {
  wchar_t* text = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
      static_cast<DWORD>(error), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring_view message(text, length);
  // The system's texts end with a full stop and a line end: one line here.
  while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' || message.back() == L' ' ||
                              message.back() == L'.')) {
    message.remove_suffix(1);
  }
  error_text_ = utf8_from_wide(message);
  if (text != nullptr) LocalFree(text);
  if (error_text_.empty()) error_text_ = "error " + std::to_string(error);
  return error_text_;
}

void WindowsEnvironment::forget_deletion_candidate() {
  if (candidate_ != nullptr) CloseHandle(candidate_);
  candidate_ = nullptr;
}

}  // namespace glimvora::windows
