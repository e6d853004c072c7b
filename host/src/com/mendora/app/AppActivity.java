// The desktop stand-in for the activity the game calls over JNI. A desktop
// has no ad network, store or gallery app: photos go to the user's pictures
// folder, mail goes through the desktop's composer, the reward video counts as
// watched at once, and every ad call only says on stderr that it happened.
package com.mendora.app;

import java.io.BufferedReader;
import java.io.File;
import java.io.IOException;
import java.io.InputStream;
import java.io.InputStreamReader;
import java.io.Reader;
import java.net.URISyntaxException;
import java.nio.ByteBuffer;
import java.nio.channels.FileChannel;
import java.nio.charset.StandardCharsets;
import java.nio.file.DirectoryStream;
import java.nio.file.FileAlreadyExistsException;
import java.nio.file.Files;
import java.nio.file.InvalidPathException;
import java.nio.file.LinkOption;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.nio.file.StandardCopyOption;
import java.nio.file.StandardOpenOption;
import java.time.LocalDateTime;
import java.time.format.DateTimeFormatter;
import java.util.ArrayList;
import java.util.Collections;
import java.util.HashSet;
import java.util.List;
import java.util.Properties;
import java.util.Set;
import java.util.concurrent.TimeUnit;
import java.util.regex.Matcher;
import java.util.regex.Pattern;

public final class AppActivity {
    private AppActivity() {}

    private static final DateTimeFormatter PHOTO_STAMP = DateTimeFormatter.ofPattern("yyyyMMdd-HHmmss");
    /** The names getCaptureImgPath gives. */
    private static final Pattern PHOTO_NAME = Pattern.compile("photo-\\d{8}-\\d{6}(-\\d+)?\\.png");
    /**
     * The data folder's list of the photos copied into the pictures folder,
     * one name a line: a photo not on it is copied at the next start.
     */
    static final String ALBUM_RECORD = "photos-in-album.txt";
    /** A copy on its way into the pictures folder: ".mendora-NAME.tmp", hidden, ours. */
    private static final String TEMP_PREFIX = ".mendora-";
    private static final String TEMP_SUFFIX = ".tmp";
    /** A bare mail address: no scheme, query, space or leading dash. */
    private static final Pattern MAIL_ADDRESS = Pattern.compile(
        "[A-Za-z0-9_+][A-Za-z0-9._+]*@[A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?(?:\\.[A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?)*");

    /** The photos known to be in the pictures folder: copied by this run or recorded by an earlier one. */
    private static final Set<String> inAlbum = Collections.synchronizedSet(new HashSet<>());

    static {
        // The first call of the game loads the class: what a killed run left
        // half done is finished here, before any new photo.
        try {
            finishEarlierRuns();
        } catch (RuntimeException e) {
            log("cannot finish what an earlier run left: " + e);
        }
    }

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
        if (copyToAlbum(photo) != null) record(photo.getFileName().toString());
    }

    /**
     * Whether the photo is in the pictures folder: its copy landed whole, in
     * this run or an earlier one. The game tells the child so only then.
     */
    public static boolean isPhotoInAlbum(String name) {
        return name != null && inAlbum.contains(Paths.get(name).getFileName().toString());
    }

    /** Opens the desktop's mail composer with the saved photo attached. */
    public static void sendEmail(String name) {
        // Only a photo this host named: never the settings or another file of the folder.
        if (name == null || !PHOTO_NAME.matcher(name).matches()) {
            log("sendEmail: \"" + name + "\" is not a photo of the game; nothing attached");
            return;
        }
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
        // A bare address only: the draft's recipient is all the setting may
        // choose, never an attachment, a copy or an option of the composer.
        if (!MAIL_ADDRESS.matcher(address).matches()) {
            log("parents' mail: \"" + address + "\" in " + PROPERTIES + " is not a mail address; nothing opened");
            return;
        }
        start("parents' mail", "xdg-email", "mailto:" + address);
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

    // --- The pictures folder ---

    /**
     * Where photos go, as the desktop names it: $XDG_PICTURES_DIR, the folder
     * `xdg-user-dir PICTURES` answers, the XDG_PICTURES_DIR line of
     * user-dirs.dirs, else $HOME/Pictures. A relative name counts as unset
     * (it would land wherever the program started), with one line saying so,
     * and so does the bare home folder that xdg-user-dir answers when the
     * desktop names none.
     */
    static Path picturesFolder() {
        Path home = homeFolder();
        Path found = absolute("XDG_PICTURES_DIR", System.getenv("XDG_PICTURES_DIR"));
        if (found == null) found = absolute("xdg-user-dir PICTURES", askUserDir("PICTURES"));
        if (found != null && home != null && found.normalize().equals(home.normalize())) found = null;
        if (found == null) found = fromUserDirsFile(home);
        return found != null ? found : home.resolve("Pictures");
    }

    /** $HOME when it is an absolute path, else the account's home as the JVM knows it. */
    private static Path homeFolder() {
        Path home = absolute("HOME", System.getenv("HOME"));
        return home != null ? home : Paths.get(System.getProperty("user.home"));
    }

    /** `value` as an absolute path; null (a line said why, unless it was unset) otherwise. */
    private static Path absolute(String what, String value) {
        if (value == null || value.isEmpty()) return null;
        try {
            Path path = Paths.get(value);
            if (path.isAbsolute()) return path;
            log("ignoring " + what + " \"" + value + "\": not an absolute path");
        } catch (InvalidPathException e) {
            log("ignoring " + what + " \"" + value + "\": " + e.getMessage());
        }
        return null;
    }

    /** What `xdg-user-dir NAME` prints, or null when it is not there, fails or takes too long. */
    private static String askUserDir(String name) {
        String program = findOnPath("xdg-user-dir");
        if (program == null) return null;
        try {
            Process process = new ProcessBuilder(program, name)
                .redirectError(ProcessBuilder.Redirect.DISCARD)
                .redirectInput(ProcessBuilder.Redirect.from(new File("/dev/null")))
                .start();
            String answer;
            try (InputStream out = process.getInputStream()) {
                answer = new String(out.readNBytes(4096), StandardCharsets.UTF_8).trim();
            }
            if (!process.waitFor(2, TimeUnit.SECONDS)) {
                process.destroyForcibly();
                return null;
            }
            return process.exitValue() == 0 && !answer.isEmpty() ? answer : null;
        } catch (IOException | SecurityException e) {
            return null;
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
            return null;
        }
    }

    private static final Pattern USER_DIRS_LINE = Pattern.compile("\\s*XDG_PICTURES_DIR\\s*=\\s*\"([^\"]*)\"\\s*");

    /**
     * The XDG_PICTURES_DIR line of $XDG_CONFIG_HOME/user-dirs.dirs (or
     * ~/.config/user-dirs.dirs): "$HOME/…" or an absolute path; null when
     * there is none.
     */
    private static Path fromUserDirsFile(Path home) {
        Path config = absolute("XDG_CONFIG_HOME", System.getenv("XDG_CONFIG_HOME"));
        if (config == null) config = home.resolve(".config");
        Path file = config.resolve("user-dirs.dirs");
        if (!Files.isRegularFile(file)) return null;
        try (BufferedReader in = Files.newBufferedReader(file, StandardCharsets.UTF_8)) {
            for (String line; (line = in.readLine()) != null; ) {
                Matcher m = USER_DIRS_LINE.matcher(line);
                if (!m.matches()) continue;
                String value = m.group(1);
                if (value.equals("$HOME") || value.equals("$HOME/")) return null;
                if (value.startsWith("$HOME/")) return home.resolve(value.substring("$HOME/".length()));
                return absolute("XDG_PICTURES_DIR in " + file, value);
            }
        } catch (IOException | RuntimeException e) {
            log("cannot read " + file + ": " + e);
        }
        return null;
    }

    /**
     * Copies the photo into the pictures folder so that it is there whole or
     * not at all: written to a hidden temporary name in the same folder,
     * synced, then given its final name (a name already taken is never
     * replaced) and the folder synced. Returns the copy, or null (logged).
     */
    static Path copyToAlbum(Path photo) {
        Path pictures = picturesFolder();
        if (Files.exists(pictures) && !Files.isDirectory(pictures)) {
            log("cannot copy the photo " + photo + ": the pictures folder " + pictures + " is not a folder");
            return null;
        }
        String name = photo.getFileName().toString();
        Path temp = pictures.resolve(TEMP_PREFIX + name + TEMP_SUFFIX);
        try {
            Files.createDirectories(pictures);
            Files.deleteIfExists(temp);
            try (FileChannel out = FileChannel.open(temp, StandardOpenOption.CREATE_NEW, StandardOpenOption.WRITE,
                                                    LinkOption.NOFOLLOW_LINKS);
                 FileChannel in = FileChannel.open(photo, StandardOpenOption.READ)) {
                long size = in.size();
                for (long done = 0; done < size; ) done += in.transferTo(done, size - done, out);
                out.force(true);
            }
            Path target = settle(temp, pictures, name);
            syncFolder(pictures);
            log("photo copied to " + target);
            return target;
        } catch (IOException | SecurityException e) {
            log("cannot copy the photo " + photo + " into " + pictures + ": " + e);
            return null;
        } finally {
            try {
                Files.deleteIfExists(temp);
            } catch (IOException | SecurityException e) {
                log("cannot remove " + temp + ": " + e);
            }
        }
    }

    /**
     * Gives the synced temporary file its final name, the first free one: a
     * hard link cannot replace a file that appeared meanwhile; a folder that
     * has no hard links gets a rename after the check.
     */
    private static Path settle(Path temp, Path pictures, String name) throws IOException {
        for (int attempt = 0; attempt < 100; ++attempt) {
            Path target = freeName(pictures, name);
            try {
                Files.createLink(target, temp);
                return target;
            } catch (FileAlreadyExistsException e) {
                continue;  // taken since the check: the next free name
            } catch (UnsupportedOperationException | IOException e) {
                if (taken(target)) continue;
                Files.move(temp, target, StandardCopyOption.ATOMIC_MOVE);
                return target;
            }
        }
        throw new FileAlreadyExistsException(pictures.resolve(name).toString());
    }

    /** Makes a rename inside the folder last through a power cut; where a folder cannot be synced, nothing. */
    private static void syncFolder(Path folder) {
        try (FileChannel dir = FileChannel.open(folder, StandardOpenOption.READ)) {
            dir.force(true);
        } catch (IOException | RuntimeException e) {
            // Not every file system opens a folder for syncing.
        }
    }

    /** Notes the photo as in the pictures folder, in memory and (synced) in the data folder's record. */
    private static void record(String name) {
        inAlbum.add(name);
        Path folder = writableFolder();
        if (folder == null) return;
        Path file = folder.resolve(ALBUM_RECORD);
        try (FileChannel out = FileChannel.open(file, StandardOpenOption.CREATE, StandardOpenOption.WRITE,
                                                StandardOpenOption.APPEND, LinkOption.NOFOLLOW_LINKS)) {
            out.write(ByteBuffer.wrap((name + "\n").getBytes(StandardCharsets.UTF_8)));
            out.force(true);
        } catch (IOException | SecurityException e) {
            // The copy is in place; the next start finds it there and does not copy it again.
            log("cannot note " + name + " in " + file + ": " + e);
        }
    }

    /**
     * What a killed run left: its temporary copies in the pictures folder
     * are removed, and a photo saved in the data folder whose copy never
     * landed is copied now (one already there whole, copied just before the
     * kill, is only noted).
     */
    private static void finishEarlierRuns() {
        Path folder = writableFolder();
        if (folder == null || !Files.isDirectory(folder)) return;
        Path pictures = picturesFolder();
        if (Files.isDirectory(pictures)) {
            try (DirectoryStream<Path> leftovers = Files.newDirectoryStream(pictures, TEMP_PREFIX + "*" + TEMP_SUFFIX)) {
                for (Path leftover : leftovers) {
                    if (!Files.isRegularFile(leftover, LinkOption.NOFOLLOW_LINKS)) continue;
                    Files.deleteIfExists(leftover);
                    log("removed " + leftover + ", a copy an earlier run left unfinished");
                }
            } catch (IOException | RuntimeException e) {
                log("cannot clear earlier copies from " + pictures + ": " + e);
            }
        }
        Path recordFile = folder.resolve(ALBUM_RECORD);
        if (Files.isRegularFile(recordFile, LinkOption.NOFOLLOW_LINKS)) {
            try {
                for (String line : Files.readAllLines(recordFile, StandardCharsets.UTF_8)) {
                    if (PHOTO_NAME.matcher(line.trim()).matches()) inAlbum.add(line.trim());
                }
            } catch (IOException | RuntimeException e) {
                log("cannot read " + recordFile + ": " + e);
            }
        }
        List<Path> waiting = new ArrayList<>();
        try (DirectoryStream<Path> photos = Files.newDirectoryStream(folder, "photo-*.png")) {
            for (Path photo : photos) {
                String name = photo.getFileName().toString();
                if (PHOTO_NAME.matcher(name).matches() && !inAlbum.contains(name)
                    && Files.isRegularFile(photo, LinkOption.NOFOLLOW_LINKS)) {
                    waiting.add(photo);
                }
            }
        } catch (IOException | RuntimeException e) {
            log("cannot look for photos in " + folder + ": " + e);
        }
        Collections.sort(waiting);
        for (Path photo : waiting) {
            String name = photo.getFileName().toString();
            if (sameFile(photo, pictures.resolve(name)) || copyToAlbum(photo) != null) record(name);
        }
    }

    /** Whether `copy` is a regular file with the photo's bytes. */
    private static boolean sameFile(Path photo, Path copy) {
        try {
            return Files.isRegularFile(copy, LinkOption.NOFOLLOW_LINKS) && Files.mismatch(photo, copy) == -1;
        } catch (IOException | SecurityException e) {
            return false;
        }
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
