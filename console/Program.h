#pragma once

// The tool's entry: settings in, the main window up, the event loop run.
class Program {
public:
    Program() = delete;

    static int Main(int argc, char** argv);
};
