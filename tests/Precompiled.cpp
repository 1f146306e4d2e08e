// The host of the tests' precompiled header: it compiles the header once with the tests' flags.
