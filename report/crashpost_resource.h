// Resource and control ids of Crashpost, shared by the resource script and the code.
#pragma once

#define IDD_CRASHPOST_DIALOG 102
#define IDR_MAINFRAME 128

#define IDC_EDIT_SUBJECT 1000
#define IDC_CHECK_PROGRAM_INFO 1002
#define IDC_EDIT_DESCRIPTION 1003
#define IDC_CHECK_DEBUGGER 1004
#define IDC_STATIC_APOLOGY 1005
#define IDC_BUTTON_ERROR_LOG 1007
