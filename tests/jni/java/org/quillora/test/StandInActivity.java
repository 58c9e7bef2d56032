package org.quillora.test;

// Stands in for the game's host activity on SDL's activity where no Android exists. Its lifecycle
// methods make the native calls SDL's activity makes, as SDL makes them: SDL's thread starts on the
// first resume (the surface is ready then) and runs the game's entry; later pauses and resumes reach
// the native side; a key goes down and up; destroy asks the native side to quit and waits for SDL's
// thread to end. The host's static methods, each recording its call, are inherited.
public final class StandInActivity extends RecordingHost {
    public static final int KEYCODE_BACK = 4;

    // Provided by the test's stand-in for SDL's native glue.
    private static native void nativeRunMain(StandInActivity activity);
    private static native void nativePause();
    private static native void nativeResume();
    private static native void onNativeKeyDown(int keycode);
    private static native void onNativeKeyUp(int keycode);
    private static native void nativeQuit();

    private final String filesDir;
    private Thread sdlThread;

    public StandInActivity(String filesDir) { this.filesDir = filesDir; }

    // The app's internal storage folder, as Context.getFilesDir() gives it.
    public String getFilesDir() { return filesDir; }

    public void onCreate() { record("onCreate"); }

    public void onResume() {
        record("onResume");
        if (sdlThread == null) {
            sdlThread = new Thread(() -> nativeRunMain(this), "SDLThread");
            sdlThread.start();
        } else {
            nativeResume();
        }
    }

    public void onPause() {
        record("onPause");
        if (sdlThread != null) nativePause();
    }

    public void pressBack() {
        onNativeKeyDown(KEYCODE_BACK);
        onNativeKeyUp(KEYCODE_BACK);
    }

    public void onDestroy() throws InterruptedException {
        record("onDestroy");
        if (sdlThread == null) return;
        nativeQuit();
        sdlThread.join();
    }

    public boolean isSdlThreadAlive() { return sdlThread != null && sdlThread.isAlive(); }
}
