// A library with thread-local storage, loaded and closed by the tests of the library pin.
extern "C" int zorv_tls_probe() {
    static thread_local int calls = 0;
    return ++calls;
}
