// The two ways out once the windows exist: main's own return, and exit() called from anywhere
// else, as Qt does when the display's connection breaks.
#pragma once

// From here on, an exit() other than main's return ends the process at once, with status 1
// and without the static destructors. Run then, they would destroy the statics the screens
// still use and then the screens, which Qt never took down: a crash on the way out. Call it
// once the windows exist, just before the event loop: a static constructed after this call
// is destroyed before the check runs, so it must not be one the screens use on destruction.
void EndSuddenExitsAtOnce();

// Qt's threads may each notice that the display's connection broke, and each say so before
// one of them ends the process: from the call on, that is said once.
void SayABrokenConnectionOnce();

// main is about to return, its windows gone: the exit that follows is the ordinary one.
void LeavingThroughMain();
