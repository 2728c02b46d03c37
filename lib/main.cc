// Application entry: placeholder until the entry lands.
