// A module with state and no registered reset: the check must refuse it.
namespace Counter {
namespace {
int count = 0;
}  // namespace
int Next() { return ++count; }
}  // namespace Counter
