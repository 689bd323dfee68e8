// Layering probe: a call into a window library (must not link).
void OpenSomeWindow();
void LayeringProbe() { OpenSomeWindow(); }
