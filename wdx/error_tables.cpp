// Our wording of the DirectSound and DirectInput result codes.
#include "wdx/error_tables.h"

#include <cstdio>

namespace wdx {
namespace {

// Turns DirectSound and DirectInput result codes into readable sentences. Each API has its own
// constant table of code and text pairs, and one shared search walks the chosen table from the top
// and copies out the first matching text. A code without a row falls through to a formatter that
// prints it in hexadecimal, so the caller gets a non-empty text either way.
struct ErrorEntry {
  std::uint32_t code;
  const char* text;
};

// Codes are unique within a table, so row order is free; a repeated code would be hidden by its
// earlier row. Zero has a row too, so a non-empty text does not mean that a call failed.
constexpr ErrorEntry kDirectSoundErrors[] = {
    {0x00000000, "The request completed successfully."},
    {0x8878000A, "The request failed because resources, such as a priority level, were already in use by another caller."},
    {0x8878001E, "The control (volume, pan, and so forth) requested by the caller is not available."},
    {0x80070057, "An invalid parameter was passed to the returning function."},
    {0x88780032, "This function is not valid for the current state of this object."},
    {0x80004005, "An undetermined error occurred inside the DirectSound subsystem."},
    {0x88780046, "The caller does not have the priority level required for the function to succeed."},
    {0x8007000E, "The DirectSound subsystem could not allocate sufficient memory to complete the caller's request."},
    {0x88780064, "The specified wave format is not supported."},
    {0x80004001, "The function called is not supported at this time."},
    {0x88780078, "No sound driver is available for use."},
    {0x88780082, "This object is already initialized."},
    {0x80040110, "This object does not support aggregation."},
    {0x88780096, "The buffer memory has been lost, and must be restored."},
    {0x887800A0, "Another application has a higher priority level, preventing this call from succeeding."},
    {0x887800AA, "This object has not been initialized."},
};

// Some codes also occur in the DirectSound table with other wording, such as 0x80004005, so the
// tables cannot be merged.
constexpr ErrorEntry kDirectInputErrors[] = {
    {0x00000000, "The operation completed successfully."},
    {0x8007047E, "The application requires a newer version of DirectInput."},
    {0x80070481, "The application was written for an unsupported prerelease version of DirectInput."},
    {0x80070077, "The object could not be created due to an incompatible driver version or mismatched or incomplete driver components."},
    {0x80040154, "The device or device instance is not registered with DirectInput."},
    {0x80070002, "The requested object does not exist."},
    {0x80070057, "An invalid parameter was passed to the returning function, or the object was not in a state that permitted the function to be called."},
    {0x80004002, "The specified interface is not supported by the object."},
    {0x80004005, "An undetermined error occurred inside the DirectInput subsystem."},
    {0x8007000E, "The DirectInput subsystem could not allocate sufficient memory to complete the call."},
    {0x80004001, "The function called is not supported at this time."},
    {0x80070015, "This object has not been initialized."},
    {0x800704DF, "This object is already initialized."},
    {0x80040110, "This object does not support aggregation."},
    {0x80070005, "Another application has a higher priority level, preventing this call from succeeding."},
    {0x8007001E, "Access to the input device has been lost. It must be reacquired."},
    {0x800700AA, "The operation cannot be performed while the device is acquired."},
    {0x8007000C, "The operation cannot be performed unless the device is acquired."},
};

// N is deduced from the array, so a new row needs no count to be updated.
template <std::size_t N>
std::string Lookup(const ErrorEntry (&table)[N], win::HRESULT code) {
  for (const ErrorEntry& e : table) {
    // Failure codes are negative as a signed HRESULT; the cast brings them back to the table's
    // form, so -2147467259 matches 0x80004005.
    if (e.code == static_cast<std::uint32_t>(code)) return e.text;
  }
  return UnrecognizedError(code);
}

}  // namespace

std::string UnrecognizedError(win::HRESULT code) {
  // The longest result takes 32 bytes: 22 characters up to and including 0x, 8 digits, the bracket
  // and the terminator.
  char text[48];
  std::snprintf(text, sizeof(text), "Unrecognized Error (0x%08X)", static_cast<unsigned>(code));
  return text;
}

std::string DirectSoundErrorText(win::HRESULT code) { return Lookup(kDirectSoundErrors, code); }
std::string DirectInputErrorText(win::HRESULT code) { return Lookup(kDirectInputErrors, code); }

}  // namespace wdx
