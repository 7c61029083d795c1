/*
 * Maps run-time error numbers to their standard message texts, and turns a number into a thrown
 * RuntimeError. Ending the program is also done by throwing, a ProgramEnded, so callers unwind
 * through their scope guards and catch handlers instead of exiting.
 */
#include "platform/errors.hpp"

namespace pv {

// Any number not listed, including 0 and negative numbers, gets the generic application-defined
// text, so this lookup never fails.
std::string standard_error_text(int number) {
  switch (number) {
    case 5:
      return "Invalid procedure call or argument";
    case 6:
      return "Overflow";
    case 7:
      return "Out of memory";
    case 9:
      return "Subscript out of range";
    case 11:
      return "Division by zero";
    case 13:
      return "Type mismatch";
    case 52:
      return "Bad file name or number";
    case 53:
      return "File not found";
    case 55:
      return "File already open";
    case 57:
      return "Device I/O error";
    case 58:
      return "File already exists";
    case 61:
      return "Disk full";
    case 62:
      return "Input past end of file";
    case 70:
      return "Permission denied";
    case 75:
      return "Path/File access error";
    case 76:
      return "Path not found";
    case 91:
      return "Object variable or With block variable not set";
    case 380:
      return "Invalid property value";
    case 384:
      return "A form can't be moved or sized while minimized or maximized";
    case 481:
      return "Invalid picture";
    default:
      return "Application-defined or object-defined error";
  }
}

void raise_error(int number) {
  throw RuntimeError(number);
}

// This is an exception rather than an exit, so a caller such as the window registry's teardown can
// catch it and stop cleanly.
void end_program() {
  throw ProgramEnded{};
}

}  // namespace pv
