// The communications driver: opening and closing serial ports.
//
// "COM1".."COM9" (any case, a trailing colon allowed) name the ports. Each is
// /dev/ttyS0../dev/ttyS8 unless the environment variable NOZOS_COMn names
// another device; the variable is read at every OpenComm, and an empty value
// counts as unset.
//
// OpenComm changes no line setting: the device is opened without becoming a
// controlling terminal and without waiting for carrier, and its settings
// (speed, framing, flow control, CLOCAL, HUPCL) are left as they were. Only
// the system's own handling of a real port's first open and last close
// touches the modem lines (DTR and RTS rise, and drop again under HUPCL).
// While open, the port holds an exclusive flock, so other programs that
// honour flock see it busy.
// There are no read or write functions, so the queue sizes reserve nothing.
#pragma once

#include "win16/types.h"

// OpenComm's errors, as Windows 3.1 numbered them.
#define IE_BADID (-1)     // no such port
#define IE_OPEN (-2)      // the port is in use (by this or another program)
#define IE_NOPEN (-3)     // the port is not open
#define IE_MEMORY (-4)    // no room for the queues
#define IE_DEFAULT (-5)   // the default parameters are wrong
#define IE_HARDWARE (-10) // the device is there but cannot be used
#define IE_BYTESIZE (-11) // unsupported byte size
#define IE_BAUDRATE (-12) // unsupported baud rate

// Returns the port's id (0 for COM1, 1 for COM2, ...) or one of the IE_ errors.
// A port held by another program (exclusive mode, an flock, or a UUCP lock
// file of a live process) answers IE_OPEN, as does one this program has open.
int WINAPI OpenComm(LPCSTR lpComName, UINT wInQueue, UINT wOutQueue);

// Releases the port's lock and closes it: 0, or -1 when `idComDev` is not open.
int WINAPI CloseComm(int idComDev);
