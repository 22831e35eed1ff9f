// How a held key's repeats are told from the player's presses on X.
#pragma once

namespace formkit {

// Asks the X server, where there is one, to send a held key's repeats as presses without the
// releases it would put between them, so that a repeat is told from a key typed again at the
// same instant. Whether the server agreed. Call once the QApplication exists.
bool AskForDetectableRepeat();

}  // namespace formkit
