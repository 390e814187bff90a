// Preloaded into every program of the ThreadSanitizer runs (LD_PRELOAD). QtGui
// splits large picture work (conversions, smooth scaling, painting) over Qt's
// global thread pool unless the calling thread is one of the pool's own. The
// pool hands the work over and back through Qt's futex locks, which the sanitizer
// cannot see, so every split reads as a race between Qt's threads and ours. Taking
// every thread for a pool thread keeps that work on the caller's thread, where it
// is checked like the rest; what Qt computes is the same.
class QThread;
class QThreadPool {
public:
    bool contains(const QThread* thread) const;
};

bool QThreadPool::contains(const QThread*) const { return true; }
