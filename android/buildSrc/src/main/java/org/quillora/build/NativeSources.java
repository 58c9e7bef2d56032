package org.quillora.build;

import java.io.File;
import java.io.FileInputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.net.HttpURLConnection;
import java.net.URL;
import java.net.URLConnection;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.StandardCopyOption;
import java.security.MessageDigest;
import java.security.NoSuchAlgorithmException;
import java.util.ArrayList;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;
import java.util.Properties;

/**
 * The source releases the phone's native libraries are built from, pinned in native-sources.properties:
 * each library's version, release file and that file's SHA-256. Plain Java, so that the Gradle build
 * and the project's tests on a PC run the same code.
 */
public final class NativeSources {
    /** The command that fills blank pins, named wherever the build stops for one. */
    public static final String PIN_COMMAND = "gradle :app:pinNativeSources";

    public static final class Library {
        public final String name;
        public final String version;
        public final String url;
        public final String sha256;

        Library(String name, String version, String url, String sha256) {
            this.name = name;
            this.version = version;
            this.url = url;
            this.sha256 = sha256;
        }

        public String fileName() {
            return url.substring(url.lastIndexOf('/') + 1);
        }
    }

    private NativeSources() {}

    public static List<Library> load(File properties) throws IOException {
        Properties entries = new Properties();
        try (InputStream in = new FileInputStream(properties)) {
            entries.load(in);
        }
        List<Library> libraries = new ArrayList<>();
        for (String name : entries.getProperty("libraries", "").split(",")) {
            name = name.trim();
            if (name.isEmpty()) continue;
            String url = entries.getProperty(name + ".url", "").trim();
            if (url.isEmpty()) throw new IllegalStateException(properties.getName() + " gives no url for " + name);
            libraries.add(new Library(name, entries.getProperty(name + ".version", "").trim(), url,
                    entries.getProperty(name + ".sha256", "").trim().toLowerCase()));
        }
        return libraries;
    }

    /** Stops before any download while a library has no checksum, naming every such library. */
    public static void requirePins(List<Library> libraries) {
        List<String> blank = new ArrayList<>();
        for (Library library : libraries)
            if (library.sha256.isEmpty()) blank.add(library.name + " " + library.version);
        if (!blank.isEmpty())
            throw new IllegalStateException("native-sources.properties pins no SHA-256 for " + String.join(", ", blank)
                    + ": in android/, run " + PIN_COMMAND + " to fill the blank pins from the releases as "
                    + "downloaded now, and check each figure against the one the library's makers publish before "
                    + "committing it (android/README.md)");
    }

    /**
     * The library's release file in dir, with its pinned checksum: downloaded unless the file there already
     * has it. A download that is not an archive or whose checksum differs is deleted and stops the build.
     */
    public static File fetch(Library library, File dir) throws IOException {
        File file = new File(dir, library.fileName());
        if (file.isFile() && sha256(file).equals(library.sha256)) return file;
        download(library, file);
        String actual = sha256(file);
        if (!actual.equals(library.sha256)) {
            Files.delete(file.toPath());
            throw new IllegalStateException(file.getName() + ": its SHA-256 is " + actual + ", not the pinned "
                    + library.sha256 + "; it is deleted and nothing of it is used");
        }
        return file;
    }

    /**
     * Downloads the release of every library whose pin is blank and writes its SHA-256 into the properties
     * file, leaving every other line as it is. Returns the figures written, by library.
     */
    public static Map<String, String> fillPins(File properties, File dir) throws IOException {
        Map<String, String> filled = new LinkedHashMap<>();
        for (Library library : load(properties)) {
            if (!library.sha256.isEmpty()) continue;
            File file = new File(dir, library.fileName());
            download(library, file);
            filled.put(library.name, sha256(file));
        }
        if (filled.isEmpty()) return filled;
        Map<String, String> unwritten = new LinkedHashMap<>(filled);
        List<String> lines = Files.readAllLines(properties.toPath(), StandardCharsets.UTF_8);
        for (int i = 0; i < lines.size(); i++) {
            String line = lines.get(i);
            int eq = line.indexOf('=');
            if (line.startsWith("#") || eq < 0 || !line.substring(eq + 1).trim().isEmpty()) continue;
            String key = line.substring(0, eq).trim();
            if (!key.endsWith(".sha256")) continue;
            String sha = unwritten.remove(key.substring(0, key.length() - ".sha256".length()));
            if (sha != null) lines.set(i, key + "=" + sha);
        }
        // A library with no pin line at all gets one at the end.
        unwritten.forEach((library, sha) -> lines.add(library + ".sha256=" + sha));
        Files.write(properties.toPath(), lines, StandardCharsets.UTF_8);
        return filled;
    }

    public static String sha256(File file) throws IOException {
        MessageDigest digest;
        try {
            digest = MessageDigest.getInstance("SHA-256");
        } catch (NoSuchAlgorithmException e) {
            throw new IllegalStateException(e);
        }
        try (InputStream in = new FileInputStream(file)) {
            byte[] buffer = new byte[1 << 16];
            for (int n = in.read(buffer); n > 0; n = in.read(buffer)) digest.update(buffer, 0, n);
        }
        StringBuilder hex = new StringBuilder();
        for (byte b : digest.digest()) hex.append(String.format("%02x", b));
        return hex.toString();
    }

    private static final int MAX_REDIRECTS = 8;

    // Redirects are followed by hand: Java follows none that changes the protocol, and would save the
    // redirecting page instead of the release.
    private static void download(Library library, File file) throws IOException {
        file.getParentFile().mkdirs();
        File part = new File(file.getPath() + ".part");
        URL url = new URL(library.url);
        for (int hop = 0;; hop++) {
            URLConnection connection = url.openConnection();
            connection.setConnectTimeout(30_000);
            connection.setReadTimeout(60_000);
            if (connection instanceof HttpURLConnection) {
                HttpURLConnection http = (HttpURLConnection) connection;
                http.setInstanceFollowRedirects(false);
                int code = http.getResponseCode();
                if (code >= 300 && code < 400 && http.getHeaderField("Location") != null) {
                    URL next = new URL(url, http.getHeaderField("Location"));
                    http.disconnect();
                    if (hop == MAX_REDIRECTS || !next.getProtocol().matches("https?"))
                        throw new IOException(library.url + " redirects too often or away from http(s), to " + next);
                    url = next;
                    continue;
                }
                if (code != 200) throw new IOException(url + " answered " + code + " for " + library.name);
            }
            try (InputStream in = connection.getInputStream(); OutputStream out = Files.newOutputStream(part.toPath())) {
                in.transferTo(out);
            }
            break;
        }
        try {
            requireArchive(library, part, url);
        } catch (IllegalStateException e) {
            Files.delete(part.toPath());
            throw e;
        }
        Files.move(part.toPath(), file.toPath(), StandardCopyOption.REPLACE_EXISTING);
    }

    // The unpacking understands gzip-compressed tar files and zip files; anything else, a web page above
    // all, is named as what it is before its checksum is looked at.
    private static void requireArchive(Library library, File file, URL from) throws IOException {
        String name = library.fileName();
        boolean zip = name.endsWith(".zip");
        if (!zip && !name.endsWith(".tar.gz") && !name.endsWith(".tgz"))
            throw new IllegalStateException(name + ": only .tar.gz and .zip releases are unpacked; give another "
                    + library.name + ".url in native-sources.properties");
        byte[] start = new byte[48];
        int n;
        try (InputStream in = new FileInputStream(file)) {
            n = in.readNBytes(start, 0, start.length);
        }
        boolean archive = zip ? n >= 4 && start[0] == 'P' && start[1] == 'K' && start[2] == 3 && start[3] == 4
                              : n >= 2 && (start[0] & 0xff) == 0x1f && (start[1] & 0xff) == 0x8b;
        if (archive) return;
        StringBuilder text = new StringBuilder();
        for (int i = 0; i < n; i++) text.append(start[i] >= 32 && start[i] < 127 ? (char) start[i] : '.');
        throw new IllegalStateException(name + " from " + from + " is not a " + (zip ? "zip" : "gzip")
                + " archive (it begins \"" + text + "\"): the address may lead to a web page; give the release's "
                + "direct address as " + library.name + ".url in native-sources.properties");
    }
}
