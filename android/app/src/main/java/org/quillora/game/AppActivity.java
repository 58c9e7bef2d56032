package org.quillora.game;

import android.app.AlertDialog;
import android.content.ActivityNotFoundException;
import android.content.Intent;
import android.net.Uri;
import android.os.Bundle;
import android.text.InputType;
import android.util.Log;
import android.widget.EditText;

import org.libsdl.app.SDLActivity;

import java.lang.ref.WeakReference;
import java.security.SecureRandom;

/**
 * The host activity of the game, on SDL's activity: SDL owns the surface, the input, the sound and
 * the lifecycle, loads the libraries below and runs SDL_main of libquillora.so (the game's entry) on
 * its own thread. The native library calls the public static methods below over JNI by name and
 * signature (all "()V" except Submit_Score, "(J)V"); the shrinker keeps them (proguard-rules.pro).
 * They are called on the game thread, return at once and hand anything visible to the UI thread. The
 * names are the game's contract and are spelled as the game spells them. Nothing takes the player out
 * of the game without a grown-up answering the parental gate first.
 */
public class AppActivity extends SDLActivity {
    private static final String TAG = "quillora";
    // Set on the UI thread, read on the game thread.
    private static volatile WeakReference<AppActivity> current = new WeakReference<>(null);
    private final SecureRandom random = new SecureRandom();

    /** SDL2 first, the game last: SDL's activity runs SDL_main of the last library. */
    @Override
    protected String[] getLibraries() {
        return new String[] {"SDL2", "quillora"};
    }

    @Override
    protected void onCreate(Bundle savedInstanceState) {
        current = new WeakReference<>(this);
        super.onCreate(savedInstanceState);
    }

    @Override
    protected void onDestroy() {
        if (current.get() == this) current = new WeakReference<>(null);
        super.onDestroy();
    }

    private static void onUiThread(String what, ActivityTask task) {
        AppActivity activity = current.get();
        if (activity == null) {
            Log.w(TAG, what + ": no activity");
            return;
        }
        activity.runOnUiThread(() -> task.run(activity));
    }

    private interface ActivityTask {
        void run(AppActivity activity);
    }

    /** Asks the grown-ups' question; only the right answer goes on to leave the game. */
    private void askGrownUp(String what, Runnable leave) {
        ParentalGate gate = ParentalGate.random(random);
        EditText answer = new EditText(this);
        answer.setInputType(InputType.TYPE_CLASS_NUMBER);
        new AlertDialog.Builder(this)
                .setTitle("For grown-ups")
                .setMessage(gate.question)
                .setView(answer)
                .setPositiveButton("OK", (dialog, which) -> {
                    if (gate.accepts(answer.getText().toString())) {
                        leave.run();
                    } else {
                        Log.d(TAG, what + ": wrong answer to the grown-ups' question; nothing opened");
                    }
                })
                .setNegativeButton("Cancel", (dialog, which) -> dialog.dismiss())
                .show();
    }

    private static void openPage(AppActivity activity, Uri primary, Uri fallback) {
        try {
            activity.startActivity(new Intent(Intent.ACTION_VIEW, primary));
        } catch (ActivityNotFoundException e) {
            if (fallback != null) activity.startActivity(new Intent(Intent.ACTION_VIEW, fallback));
        }
    }

    // --- the methods the game calls ---

    public static void rateUs() {
        onUiThread("rateUs", activity -> activity.askGrownUp("rateUs", () -> {
            String id = activity.getPackageName();
            openPage(activity, Uri.parse("market://details?id=" + id),
                    Uri.parse("https://play.google.com/store/apps/details?id=" + id));
        }));
    }

    public static void shareApp() {
        onUiThread("shareApp", activity -> activity.askGrownUp("shareApp", () -> {
            Intent share = new Intent(Intent.ACTION_SEND);
            share.setType("text/plain");
            share.putExtra(Intent.EXTRA_TEXT,
                    "https://play.google.com/store/apps/details?id=" + activity.getPackageName());
            activity.startActivity(Intent.createChooser(share, "Share Quillora"));
        }));
    }

    public static void moreGames() {
        onUiThread("moreGames", activity -> activity.askGrownUp("moreGames",
                () -> openPage(activity, Uri.parse(BuildConfig.MORE_GAMES_URL), null)));
    }

    // Asks before quitting; the game never ends itself on the back key. Quitting stays in the game's
    // own app, so it needs no grown-up.
    public static void extiDialog() {
        onUiThread("extiDialog", activity -> new AlertDialog.Builder(activity)
                .setMessage("Do you want to quit Quillora?")
                .setPositiveButton("Quit", (dialog, which) -> activity.finish())
                .setNegativeButton("Stay", (dialog, which) -> dialog.dismiss())
                .show());
    }

    public static void shareTwitter() {
        shareApp();
    }

    public static void shareFb() {
        shareApp();
    }

    public static void Submit_Score(long score) {
        Log.d(TAG, "Submit_Score " + score + " (no game service in this build)");
    }

    // --- the remaining contract: adverts and game services this build does not link ---

    public static void hideAd() {
        Log.d(TAG, "hideAd: banner advert hidden (no advert network in this build)");
    }

    public static void showAd() {
        Log.d(TAG, "showAd: banner advert shown (no advert network in this build)");
    }

    public static void showFullAd() {
        Log.d(TAG, "showFullAd: full-screen advert requested (no advert network in this build)");
    }

    public static void Prealod_fullad() {
        Log.d(TAG, "Prealod_fullad: full-screen advert preload requested");
    }

    public static void game_desc() {
        Log.d(TAG, "game_desc: game description requested");
    }

    public static void playphone_showLederBoard() {
        Log.d(TAG, "playphone_showLederBoard: leaderboard requested (no game service in this build)");
    }

    public static void playphone_submitscore() {
        Log.d(TAG, "playphone_submitscore: score submission requested (no game service in this build)");
    }

    public static void showChartboost_FULLAD() {
        Log.d(TAG, "showChartboost_FULLAD: full-screen advert requested (no advert network in this build)");
    }

    public static void showChartboost_MOREAPP() {
        Log.d(TAG, "showChartboost_MOREAPP: more-apps advert requested (no advert network in this build)");
    }

    public static void showChartboost_VIDEOADD() {
        Log.d(TAG, "showChartboost_VIDEOADD: rewarded video requested (no advert network in this build)");
    }

    public static void Adcolony_V4V_Video() {
        Log.d(TAG, "Adcolony_V4V_Video: rewarded video requested (no advert network in this build)");
    }

    public static void APPNEXT_VIDEO_AD() {
        Log.d(TAG, "APPNEXT_VIDEO_AD: video advert requested (no advert network in this build)");
    }

    public static void AppLovin_FullAd() {
        Log.d(TAG, "AppLovin_FullAd: full-screen advert requested (no advert network in this build)");
    }

    public static void viewBoard() {
        Log.d(TAG, "viewBoard: leaderboard requested (no game service in this build)");
    }

    public static void displayVideoAds() {
        Log.d(TAG, "displayVideoAds: video advert requested (no advert network in this build)");
    }

    public static void showLeaderBoard() {
        Log.d(TAG, "showLeaderBoard: leaderboards requested (no game service in this build)");
    }

    public static void isSignedIn() {
        Log.d(TAG, "isSignedIn: sign-in state asked (no game service in this build)");
    }

    public static void gameServicesSignIn() {
        Log.d(TAG, "gameServicesSignIn: sign-in requested (no game service in this build)");
    }

    public static void gameServicesSignOut() {
        Log.d(TAG, "gameServicesSignOut: sign-out requested (no game service in this build)");
    }

    public static void unlockAchievement() {
        Log.d(TAG, "unlockAchievement: achievement unlock requested (no game service in this build)");
    }

    public static void incrementAchievement() {
        Log.d(TAG, "incrementAchievement: achievement step requested (no game service in this build)");
    }

    public static void showAchievements() {
        Log.d(TAG, "showAchievements: achievements requested (no game service in this build)");
    }

    public static void showLeaderboard() {
        Log.d(TAG, "showLeaderboard: leaderboard requested (no game service in this build)");
    }
}
