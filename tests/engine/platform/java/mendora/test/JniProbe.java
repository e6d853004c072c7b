// Static methods the JNI helper tests call from C++.
package mendora.test;

public final class JniProbe {
    private JniProbe() {}

    public static int add(int a, int b) {
        return a + b;
    }

    public static String echo(String s) {
        return s;
    }

    /** Code points, one per array element, so C++ can check what Java decoded. */
    public static int[] codePoints(String s) {
        return s.codePoints().toArray();
    }

    /** A string with a character beyond the basic plane and a NUL, made in Java. */
    public static String smile() {
        return "ok \uD83D\uDE00\u0000!";
    }

    public static String nothing() {
        return null;
    }

    public static void fail() {
        throw new IllegalStateException("from the probe");
    }

    public static native int twice(int v);

    public static int callTwice(int v) {
        return twice(v) + 1;
    }
}
