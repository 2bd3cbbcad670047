// Builds the editor's shared precompiled header; it holds no code of its own.
