#pragma once
// Start-up work begun on another thread while the application object and the window are built.

// Reads fontconfig's configuration and font cache on a thread of its own: Qt reads them the
// first time a text is measured, a third of the way into building the window. Pure C, no Qt,
// so it may start before the application object. Does nothing where fontconfig is not loaded.
void LeerFuentesEnParalelo();

// Waits for that thread: called before the first text is measured, so that Qt does not load
// the configuration a second time while the thread is still at it.
void EsperarFuentes();
