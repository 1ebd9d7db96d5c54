// Takes the settings program's place in the installer's test: starts and ends at once,
// whatever its command line ("/close", "/hide").
int main() { return 0; }
