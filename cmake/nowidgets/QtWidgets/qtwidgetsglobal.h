// Stands first on the include path of the libraries that hold business logic (and of the
// framework core): every widget header of Qt includes this one, so a widget header
// included there, directly or through another header, stops the build here.
#error "A widget header in business logic: windows call the engine, the engine includes no widget."
