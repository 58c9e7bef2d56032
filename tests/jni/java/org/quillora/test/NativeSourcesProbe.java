package org.quillora.test;

import com.sun.net.httpserver.HttpServer;
import java.io.File;
import java.io.IOException;
import java.io.OutputStream;
import java.net.InetSocketAddress;
import java.nio.file.Files;
import java.util.List;
import java.util.concurrent.atomic.AtomicInteger;
import org.quillora.build.NativeSources;

/**
 * Runs the Android build's fetch and pinning (buildSrc's NativeSources) for the tests, against a local
 * web server that serves a folder under /files/ and answers /moved/NAME with a redirect to
 * /files/NAME. Each call answers "ok" or the message the build would stop with.
 */
public final class NativeSourcesProbe {
    private static HttpServer server;
    private static final AtomicInteger requests = new AtomicInteger();

    private NativeSourcesProbe() {}

    /** Starts serving the folder; returns the server's address, http://127.0.0.1:PORT. */
    public static String serve(String folder) throws IOException {
        stop();
        requests.set(0);
        server = HttpServer.create(new InetSocketAddress("127.0.0.1", 0), 0);
        server.createContext("/files/", exchange -> {
            requests.incrementAndGet();
            File file = new File(folder, exchange.getRequestURI().getPath().substring("/files/".length()));
            byte[] body = file.isFile() ? Files.readAllBytes(file.toPath()) : new byte[0];
            exchange.sendResponseHeaders(file.isFile() ? 200 : 404, body.length == 0 ? -1 : body.length);
            try (OutputStream out = exchange.getResponseBody()) {
                out.write(body);
            }
        });
        server.createContext("/moved/", exchange -> {
            requests.incrementAndGet();
            String name = exchange.getRequestURI().getPath().substring("/moved/".length());
            exchange.getResponseHeaders().add("Location", "/files/" + name);
            exchange.sendResponseHeaders(302, -1);
            exchange.close();
        });
        server.start();
        return "http://127.0.0.1:" + server.getAddress().getPort();
    }

    public static void stop() {
        if (server != null) server.stop(0);
        server = null;
    }

    /** The requests the server has answered since it started. */
    public static int requests() {
        return requests.get();
    }

    /** What fetchNativeSources does before unpacking: the pins, then each release into dir. */
    public static String fetch(String properties, String dir) {
        try {
            List<NativeSources.Library> libraries = NativeSources.load(new File(properties));
            NativeSources.requirePins(libraries);
            for (NativeSources.Library library : libraries) NativeSources.fetch(library, new File(dir));
            return "ok";
        } catch (Exception e) {
            return e.getMessage();
        }
    }

    /** What pinNativeSources does. */
    public static String pin(String properties, String dir) {
        try {
            NativeSources.fillPins(new File(properties), new File(dir));
            return "ok";
        } catch (Exception e) {
            return e.getMessage();
        }
    }
}
