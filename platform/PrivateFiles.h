#pragma once

#include <QString>

// The diary's files are for their user alone: readable by nobody else on the computer, and kept
// out of crash dumps, which would hold the entries in clear.
namespace PrivateFiles {

// Every file and folder the program makes from now on is its user's alone (0600 and 0700),
// whatever mask the session gave it; and the program leaves no core dump of itself.
void protectProcess();

// The user folder and the files in it, made before this protection or by another program,
// become its user's alone: readable and writable by nobody else, with the owner's own bits as
// the user left them; false when one of them could not be changed.
bool tighten(const QString &userFolder);

} // namespace PrivateFiles
