// The desktop stand-in for the activity the game calls over JNI. A desktop
// has no ad network, store or gallery app: photos go to the user's pictures
// folder, mail goes through the desktop's composer, the reward video counts as
// watched at once, and every ad call only says on stderr that it happened.
package com.mendora.app;

import java.io.File;
import java.io.IOException;
import java.io.Reader;
import java.net.URISyntaxException;
import java.nio.charset.StandardCharsets;
import java.nio.file.FileAlreadyExistsException;
import java.nio.file.Files;
import java.nio.file.InvalidPathException;
import java.nio.file.LinkOption;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.time.LocalDateTime;
import java.time.format.DateTimeFormatter;
import java.util.Properties;

public final class AppActivity {
    private AppActivity() {}

    private static final DateTimeFormatter PHOTO_STAMP = DateTimeFormatter.ofPattern("yyyyMMdd-HHmmss");

    /** Tells the game that the reward video was watched to the end; main thread only. */
    static native void finishWatchView();

    // --- Photos and mail ---

    /**
     * A name for the next photo, relative to the writable folder: the time to
     * the second, with "-2", "-3"... when a photo of that second already exists.
     */
    public static String getCaptureImgPath() {
        String stamp = "photo-" + LocalDateTime.now().format(PHOTO_STAMP);
        Path folder = writableFolder();
        String name = stamp + ".png";
        for (int n = 2; folder != null && taken(folder.resolve(name)); ++n) {
            name = stamp + "-" + n + ".png";
        }
        return name;
    }

    /** Copies the saved photo into the user's pictures folder, never over a file already there. */
    public static void flushCameraEnviroment(String name) {
        Path photo = photoFile("flushCameraEnviroment", name);
        if (photo == null) return;
        Path pictures = picturesFolder();
        try {
            Files.createDirectories(pictures);
            Path target = freeName(pictures, photo.getFileName().toString());
            Files.copy(photo, target);
            log("photo copied to " + target);
        } catch (FileAlreadyExistsException e) {
            // Taken between the choice of the name and the copy: the next run picks another.
            log("cannot copy the photo " + photo + ": " + e.getFile() + " appeared meanwhile");
        } catch (IOException | SecurityException e) {
            log("cannot copy the photo " + photo + " into " + pictures + ": " + e);
        }
    }

    /** Opens the desktop's mail composer with the saved photo attached. */
    public static void sendEmail(String name) {
        Path photo = photoFile("sendEmail", name);
        if (photo == null) return;
        String composer = findOnPath("xdg-email");
        if (composer == null) {
            log("no mail composer (xdg-email) on this desktop; the photo is at " + photo);
            return;
        }
        try {
            // Not waited for: the composer stays open while the game goes on.
            new ProcessBuilder(composer, "--attach", photo.toString())
                .redirectOutput(ProcessBuilder.Redirect.DISCARD)
                .redirectError(ProcessBuilder.Redirect.INHERIT)
                .start();
            log("mail composer opened with " + photo);
        } catch (IOException | SecurityException e) {
            log("cannot start " + composer + ": " + e);
        }
    }

    public static boolean isrequestEmail() {
        return true;
    }

    // --- Reward video ---

    public static boolean canPlayVideo() {
        return true;
    }

    /** There is no video to play: it counts as watched, on the calling (main) thread. */
    public static void playRewardVideo() {
        log("playRewardVideo: no video on the desktop, reporting it as watched");
        try {
            finishWatchView();
        } catch (UnsatisfiedLinkError e) {
            log("finishWatchView is not registered by the game: " + e.getMessage());
        }
    }

    // --- Ads: nothing to show on a desktop ---

    public static void showBannerAD() {
        log("showBannerAD");
    }

    public static void hideBannerAD() {
        log("hideBannerAD");
    }

    public static void showPAUSEAdBegin() {
        log("showPAUSEAdBegin");
    }

    public static void ExitAD() {
        log("ExitAD");
    }

    public static void hideOptAD() {
        log("hideOptAD");
    }

    public static void showOptAD(int x, int y, int width, int height) {
        log("showOptAD " + x + " " + y + " " + width + " " + height);
    }

    public static void showNativeAd() {
        log("showNativeAd");
    }

    public static void showNativeAdForLoading() {
        log("showNativeAdForLoading");
    }

    public static void hideNativeAd() {
        log("hideNativeAd");
    }

    public static void devAdClick() {
        log("devAdClick");
    }

    public static void showOnLoadAds() {
        log("showOnLoadAds");
    }

    public static boolean isNativeWithPop() {
        return false;
    }

    public static boolean canShowOptAD() {
        return false;
    }

    public static boolean isNativeLoaded() {
        return false;
    }

    public static boolean isDevAdSwitch() {
        return false;
    }

    // --- Store pages, sharing and the parents' mail ---
    //
    // A desktop has no store: share and rate open the addresses of
    // "mendora-host.properties" (keys share.url, rate.url, parents.mail) in the
    // browser, the parents' mail opens a draft. The file is read next to the
    // jar, then in the data folder, whose values win.

    static final String PROPERTIES = "mendora-host.properties";

    public static void More() {}

    public static void share() {
        openAddress("share", "share.url");
    }

    public static void comment() {
        openAddress("rate", "rate.url");
    }

    public static void showParentsMail() {
        String address = setting("parents.mail");
        if (address == null) {
            log("parents' mail: no parents.mail in " + PROPERTIES + "; nothing opened");
            return;
        }
        if (!address.matches("[^\\s<>\"'@-][^\\s<>\"']*@[^\\s<>\"']+")) {
            log("parents' mail: \"" + address + "\" in " + PROPERTIES + " is not a mail address; nothing opened");
            return;
        }
        start("parents' mail", "xdg-email", address);
    }

    /** Opens the http(s) address under `key` in the desktop's browser. */
    private static void openAddress(String what, String key) {
        String address = setting(key);
        if (address == null) {
            log(what + ": no " + key + " in " + PROPERTIES + "; nothing opened");
            return;
        }
        // Only web pages: xdg-open would also run a local file or program.
        if (!address.matches("https?://[^\\s]+")) {
            log(what + ": " + key + " \"" + address + "\" is not an http or https address; nothing opened");
            return;
        }
        start(what, "xdg-open", address);
    }

    /** Starts a desktop helper with one argument, not waited for; says on stderr what happened. */
    private static void start(String what, String program, String argument) {
        String found = findOnPath(program);
        if (found == null) {
            log(what + ": " + program + " is not on this desktop's PATH; " + argument + " not opened");
            return;
        }
        try {
            new ProcessBuilder(found, argument)
                .redirectOutput(ProcessBuilder.Redirect.DISCARD)
                .redirectError(ProcessBuilder.Redirect.INHERIT)
                .start();
            log(what + ": opened " + argument);
        } catch (IOException | SecurityException e) {
            log(what + ": cannot start " + found + ": " + e);
        }
    }

    /** The trimmed value of `key`, from the data folder's file or the jar's; null when unset or empty. */
    static String setting(String key) {
        String value = null;
        for (Path file : new Path[] {jarFolderFile(), dataFolderFile()}) {
            if (file == null || !Files.isRegularFile(file)) continue;
            Properties properties = new Properties();
            try (Reader in = Files.newBufferedReader(file, StandardCharsets.UTF_8)) {
                properties.load(in);
            } catch (IOException | IllegalArgumentException | SecurityException e) {
                log("cannot read " + file + ": " + e.getMessage());
                continue;
            }
            String here = properties.getProperty(key);
            if (here != null && !here.trim().isEmpty()) value = here.trim();
        }
        return value;
    }

    private static Path dataFolderFile() {
        Path folder = writableFolder();
        return folder == null ? null : folder.resolve(PROPERTIES);
    }

    private static Path jarFolderFile() {
        try {
            Path jar = Paths.get(AppActivity.class.getProtectionDomain().getCodeSource().getLocation().toURI());
            Path folder = jar.getParent();
            return folder == null ? null : folder.resolve(PROPERTIES);
        } catch (URISyntaxException | InvalidPathException | SecurityException | NullPointerException e) {
            return null;
        }
    }

    // --- Helpers ---

    private static void log(String line) {
        System.err.println("host: " + line);
    }

    /** The game's writable folder (system property "mendora.data"), or null when unset or unusable. */
    private static Path writableFolder() {
        String data = System.getProperty("mendora.data");
        if (data == null || data.isEmpty()) return null;
        try {
            return Paths.get(data).toAbsolutePath().normalize();
        } catch (InvalidPathException e) {
            return null;
        }
    }

    /**
     * The existing photo file a name from the game stands for, or null (logged)
     * when there is none or the name would leave the writable folder.
     */
    private static Path photoFile(String call, String name) {
        Path folder = writableFolder();
        if (folder == null) {
            log(call + ": the writable folder (mendora.data) is not set");
            return null;
        }
        if (name == null || name.isEmpty() || name.indexOf('\\') >= 0 || name.indexOf('\0') >= 0) {
            log(call + ": no usable photo name \"" + name + "\"");
            return null;
        }
        Path photo;
        try {
            photo = folder.resolve(name).normalize();
        } catch (InvalidPathException e) {
            log(call + ": no usable photo name \"" + name + "\"");
            return null;
        }
        if (!photo.startsWith(folder) || photo.equals(folder)) {
            log(call + ": the photo name \"" + name + "\" leaves the writable folder " + folder);
            return null;
        }
        if (!Files.isRegularFile(photo)) {
            log(call + ": no photo at " + photo);
            return null;
        }
        // A link inside the folder may still point out of it.
        try {
            if (!photo.toRealPath().startsWith(folder.toRealPath())) {
                log(call + ": the photo " + photo + " links out of the writable folder " + folder);
                return null;
            }
        } catch (IOException | SecurityException e) {
            log(call + ": cannot read the photo " + photo + ": " + e);
            return null;
        }
        return photo;
    }

    /**
     * $XDG_PICTURES_DIR when it is an absolute path, else ~/Pictures. A
     * relative one would land wherever the program happened to start, so it
     * counts as unset, with one line saying so.
     */
    private static Path picturesFolder() {
        String xdg = System.getenv("XDG_PICTURES_DIR");
        if (xdg != null && !xdg.isEmpty()) {
            try {
                Path path = Paths.get(xdg);
                if (path.isAbsolute()) return path;
                log("ignoring XDG_PICTURES_DIR \"" + xdg + "\": not an absolute path");
            } catch (InvalidPathException e) {
                log("ignoring XDG_PICTURES_DIR \"" + xdg + "\": " + e.getMessage());
            }
        }
        return Paths.get(System.getProperty("user.home"), "Pictures");
    }

    /** Whether anything has the name, a link pointing nowhere included. */
    private static boolean taken(Path path) {
        return Files.exists(path, LinkOption.NOFOLLOW_LINKS);
    }

    /** `name` in `folder`, or "base-2.ext", "base-3.ext"... when taken. */
    private static Path freeName(Path folder, String name) throws FileAlreadyExistsException {
        int dot = name.lastIndexOf('.');
        String base = dot > 0 ? name.substring(0, dot) : name;
        String ext = dot > 0 ? name.substring(dot) : "";
        Path target = folder.resolve(name);
        for (int n = 2; taken(target); ++n) {
            if (n > 10000) throw new FileAlreadyExistsException(target.toString());
            target = folder.resolve(base + "-" + n + ext);
        }
        return target;
    }

    private static String findOnPath(String program) {
        String path = System.getenv("PATH");
        if (path == null) return null;
        for (String dir : path.split(File.pathSeparator)) {
            if (dir.isEmpty()) continue;
            File candidate = new File(dir, program);
            if (candidate.isFile() && candidate.canExecute()) return candidate.getPath();
        }
        return null;
    }
}
