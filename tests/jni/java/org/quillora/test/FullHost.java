package org.quillora.test;

// A host activity with every static method the bridge can call; it records each call by name.
public final class FullHost extends RecordingHost {}
