<?php
// Writes the Tags page's PHP lists (data/phpdata/Functions.dat and
// "Predefined Constants.dat") from the PHP that runs this script, e.g. Debian's
// php8.2-cli:  php8.2 tools/make_phpdata.php [output-folder]
// Functions: every internal function. Constants: every constant with its extension,
// written "NAME (extension)". Both sorted, one a line, no empty lines.
$out = $argv[1] ?? __DIR__ . '/../data/phpdata';
if (!is_dir($out) && !mkdir($out, 0777, true)) {
    fwrite(STDERR, "cannot create $out\n");
    exit(1);
}
$functions = get_defined_functions()['internal'];
sort($functions, SORT_STRING);
$constants = [];
foreach (get_defined_constants(true) as $extension => $list) {
    if ($extension === 'user') {
        continue;
    }
    foreach (array_keys($list) as $name) {
        $constants[] = $name . ' (' . $extension . ')';
    }
}
sort($constants, SORT_STRING);
$write = function (string $file, array $lines) use ($out) {
    if (file_put_contents("$out/$file", implode("\n", $lines) . "\n") === false) {
        fwrite(STDERR, "cannot write $file\n");
        exit(1);
    }
    printf("%s: %d lines\n", $file, count($lines));
};
$write('Functions.dat', array_values(array_unique($functions)));
$write('Predefined Constants.dat', array_values(array_unique($constants)));
