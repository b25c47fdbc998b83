// Our stand-in for the class library's application object: the program's start-up hands the
// one application object to Run, which calls InitInstance and, only when that returns true,
// pumps the thread's messages until WM_QUIT. Programs that do all their work inside
// InitInstance return false: no window, no message loop, and the exit code is ExitInstance's.
#pragma once

namespace pellorin {

class CAppBase {
 public:
  CAppBase() = default;
  CAppBase(const CAppBase&) = delete;
  CAppBase& operator=(const CAppBase&) = delete;
  virtual ~CAppBase() = default;

  virtual bool InitInstance() { return true; }
  // The exit code of the process; 0 unless a program says otherwise.
  virtual int ExitInstance() { return 0; }

  // InitInstance, then (only if it returned true) the message loop, then ExitInstance.
  int Run();
};

}  // namespace pellorin
