<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="de">
<context>
    <name>Tmain_form</name>
    <message>
        <source>Gesamt:</source>
        <translation>Total:</translation>
    </message>
    <message>
        <source>0  Benutzer</source>
        <translation>0  users</translation>
    </message>
    <message>
        <source>Zwischenablage leer</source>
        <translation>Clipboard empty</translation>
    </message>
    <message>
        <source>HTPASSWD Datei öffnen</source>
        <translation>Open a password file</translation>
    </message>
    <message>
        <source>&amp;Öffnen</source>
        <translation>&amp;Open</translation>
    </message>
    <message>
        <source>Daten in HTPASSWD speichern</source>
        <translation>Save the list to the password file</translation>
    </message>
    <message>
        <source>&amp;Speichern</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>Neues Projekt erstellen</source>
        <translation>Create a new project</translation>
    </message>
    <message>
        <source>Neues &amp;Projekt</source>
        <translation>New &amp;project</translation>
    </message>
    <message>
        <source>Neuen Benutzer hinzufügen</source>
        <translation>Add a new user</translation>
    </message>
    <message>
        <source>&amp;Neuer Benutzer</source>
        <translation>&amp;New user</translation>
    </message>
    <message>
        <source>Markierten Eintrag löschen</source>
        <translation>Delete the selected entry</translation>
    </message>
    <message>
        <source>&amp;Löschen</source>
        <translation>&amp;Delete</translation>
    </message>
    <message>
        <source>Aktualisieren</source>
        <translation>Reload the password file</translation>
    </message>
    <message>
        <source>&amp;Refresh</source>
        <translation>&amp;Reload</translation>
    </message>
    <message>
        <source>Datei &quot;.htaccess&quot; bearbeiten</source>
        <translation>Edit .htaccess</translation>
    </message>
    <message>
        <source>hta&amp;ccess &gt;&gt;</source>
        <translation>hta&amp;ccess &gt;&gt;</translation>
    </message>
    <message>
        <source>Text der Datei .htaccess</source>
        <translation>Contents of .htaccess</translation>
    </message>
    <message>
        <source>htaccess öffnen</source>
        <translation>Open an .htaccess file</translation>
    </message>
    <message>
        <source>Öffn&amp;en</source>
        <translation>Op&amp;en</translation>
    </message>
    <message>
        <source>Änderungen speichern</source>
        <translation>Save the changes</translation>
    </message>
    <message>
        <source>Speic&amp;hern</source>
        <translation>Sa&amp;ve</translation>
    </message>
    <message>
        <source>Einträge der Passwortdatei</source>
        <translation>Password file entries</translation>
    </message>
    <message>
        <source>Benutzername:</source>
        <translation>User name:</translation>
    </message>
    <message>
        <source>Passwort:</source>
        <translation>Password:</translation>
    </message>
    <message>
        <source>Übernehmen</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>&amp;Kopieren</source>
        <translation>&amp;Copy</translation>
    </message>
    <message>
        <source>Ctrl+C</source>
        <translation>Ctrl+C</translation>
    </message>
    <message>
        <source>Passwort &amp;prüfen…</source>
        <translation>Check &amp;password…</translation>
    </message>
    <message>
        <source>&amp;Verfahren:</source>
        <translation>&amp;Method:</translation>
    </message>
    <message>
        <source>SHA-512</source>
        <translation>SHA-512</translation>
    </message>
    <message>
        <source>Passwortdatei öffnen</source>
        <translation>Open password file</translation>
    </message>
    <message>
        <source>Passwortdatei speichern</source>
        <translation>Save password file</translation>
    </message>
    <message>
        <source>.htaccess öffnen</source>
        <translation>Open .htaccess</translation>
    </message>
    <message>
        <source>.htaccess speichern</source>
        <translation>Save .htaccess</translation>
    </message>
    <message>
        <source>Nur die ersten 8 Bytes zählen (ä = 2 Bytes).</source>
        <translation>Only the first 8 bytes count (ä = 2 bytes).</translation>
    </message>
    <message>
        <source>DES</source>
        <translation>DES</translation>
    </message>
    <message>
        <source>bcrypt (Standard)</source>
        <translation>bcrypt (default)</translation>
    </message>
    <message>
        <source>Nur die ersten 72 Bytes zählen (ä = 2 Bytes).</source>
        <translation>Only the first 72 bytes count (ä = 2 bytes).</translation>
    </message>
    <message>
        <source>bcrypt (Faktor 10)</source>
        <translation>bcrypt (cost 10)</translation>
    </message>
    <message>
        <source>bcrypt (Faktor 12)</source>
        <translation>bcrypt (cost 12)</translation>
    </message>
</context>
<context>
    <name>Tnew_project_form</name>
    <message>
        <source>Neues Projekt erstellen</source>
        <translation>Create a new project</translation>
    </message>
    <message>
        <source>Name des geschützen Bereiches:</source>
        <translation>Name of the protected area:</translation>
    </message>
    <message>
        <source>Direkter Pfad zur Passwortdatei:</source>
        <translation>Full path to the password file:</translation>
    </message>
    <message>
        <source>(z.B.: /home/username/htdocs/)</source>
        <translation>(e.g. /home/username/htdocs/)</translation>
    </message>
    <message>
        <source>/home/username/htdocs/</source>
        <translation>/home/username/htdocs/</translation>
    </message>
    <message>
        <source>&amp;Erstellen</source>
        <translation>&amp;Create</translation>
    </message>
    <message>
        <source>&amp;Abbrechen</source>
        <translation>C&amp;ancel</translation>
    </message>
</context>
<context>
    <name>access</name>
    <message>
        <source>Der Name des geschützten Bereiches ist zu lang: Apache liest keine Zeile der .htaccess mit mehr als %1 Zeichen.</source>
        <translation>The name of the protected area is too long: Apache does not read .htaccess lines longer than %1 characters.</translation>
    </message>
    <message>
        <source>Der Pfad zur Passwortdatei ist zu lang: Apache liest keine Zeile der .htaccess mit mehr als %1 Zeichen.</source>
        <translation>The path to the password file is too long: Apache does not read .htaccess lines longer than %1 characters.</translation>
    </message>
</context>
<context>
    <name>main_texts</name>
    <message>
        <source>hta&amp;ccess &gt;&gt;</source>
        <translation>hta&amp;ccess &gt;&gt;</translation>
    </message>
    <message>
        <source>hta&amp;ccess &lt;&lt;</source>
        <translation>hta&amp;ccess &lt;&lt;</translation>
    </message>
    <message>
        <source>htpasswd öffnen</source>
        <translation>Open .htpasswd</translation>
    </message>
    <message>
        <source>htpasswd Dateien|.htpasswd*</source>
        <translation>Password files|.htpasswd*</translation>
    </message>
    <message>
        <source>htaccess öffnen</source>
        <translation>Open .htaccess</translation>
    </message>
    <message>
        <source>htaccess Dateien|.htaccess</source>
        <translation>.htaccess files|.htaccess</translation>
    </message>
    <message numerus="yes">
        <source>%n  Benutzer</source>
        <translation>
            <numerusform>%n  user</numerusform>
            <numerusform>%n  users</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 nicht gefunden</source>
        <translation>Could not load the file %1.</translation>
    </message>
    <message>
        <source>Eingabe konnte nicht gespeichert werden!</source>
        <translation>Could not save the file.</translation>
    </message>
    <message>
        <source>Es muss erst eine Passwortdatei geöffnet / angelegt werden.</source>
        <translation>Open or create a password file first.</translation>
    </message>
    <message>
        <source>Bitte Markieren Sie einen Eintrag.</source>
        <translation>Please select an entry.</translation>
    </message>
    <message>
        <source>Bitte markieren Sie einen Eintrag!</source>
        <translation>Please select an entry.</translation>
    </message>
    <message>
        <source>Zwischenablage leer</source>
        <translation>Clipboard empty</translation>
    </message>
    <message>
        <source>Die Datei %1 wurde bearbeitet!
<byte value="xd"/>Möchten Sie die Änderung speichern?</source>
        <translation>The file %1 has unsaved changes.
<byte value="xd"/>Do you want to save them?</translation>
    </message>
    <message>
        <source>Den Benutzer &quot;%1&quot; gibt es schon.
Möchten Sie sein Passwort ersetzen?</source>
        <translation>The user &quot;%1&quot; already exists.
Do you want to replace their password?</translation>
    </message>
    <message>
        <source>Die Datei %1 wurde inzwischen von einem anderen Programm geändert.</source>
        <translation>The file %1 has been changed by another program.</translation>
    </message>
    <message>
        <source>Die Datei %1 wurde inzwischen gelöscht.</source>
        <translation>The file %1 has been deleted.</translation>
    </message>
    <message>
        <source>Die Datei %1 wurde nicht geladen.</source>
        <translation>The file %1 has not been loaded.</translation>
    </message>
    <message>
        <source>Möchten Sie sie mit der angezeigten Liste und dieser Änderung neu anlegen?</source>
        <translation>Do you want to recreate it from the list shown, including this change?</translation>
    </message>
    <message>
        <source>Möchten Sie sie mit der angezeigten Liste neu anlegen?</source>
        <translation>Do you want to recreate it from the list shown?</translation>
    </message>
    <message>
        <source>Möchten Sie sie mit diesem Text neu anlegen?</source>
        <translation>Do you want to recreate it with this text?</translation>
    </message>
    <message>
        <source>Die Datei %1 enthält ein NUL-Byte. Was dahinter steht, wurde nicht angezeigt und fehlt nach dem Speichern.
Möchten Sie die Datei trotzdem speichern?</source>
        <translation>The file %1 contains a NUL byte. Nothing after it was shown, and saving will remove it.
Do you want to save the file anyway?</translation>
    </message>
    <message>
        <source>Die Datei %1 wird nicht überschrieben, weil sie nicht geladen werden konnte (%2).</source>
        <translation>The file %1 will not be overwritten because it could not be loaded (%2).</translation>
    </message>
    <message>
        <source>keine gewöhnliche Datei</source>
        <translation>not a regular file</translation>
    </message>
    <message>
        <source>größer als %1 MiB</source>
        <translation>larger than %1 MiB</translation>
    </message>
    <message>
        <source>Für &quot;%1&quot; ist kein Passwort eingetragen. Kein Server lässt diesen Benutzer ein.</source>
        <translation>&quot;%1&quot; has no password. No server will let this user in.</translation>
    </message>
    <message>
        <source>Das Format des Eintrags für &quot;%1&quot; wird nicht unterstützt. Das Passwort kann nicht geprüft werden.</source>
        <translation>The entry for &quot;%1&quot; has an unsupported format, so its password cannot be checked.</translation>
    </message>
    <message>
        <source>Passwort für &quot;%1&quot;:</source>
        <translation>Password for &quot;%1&quot;:</translation>
    </message>
    <message>
        <source>Ein Passwort darf kein NUL-Zeichen enthalten.</source>
        <translation>A password cannot contain a NUL character.</translation>
    </message>
    <message>
        <source>Das System liefert keine Zufallszahlen für das Salt. Der Eintrag wurde nicht gespeichert.</source>
        <translation>The system could not supply random numbers for the salt. The entry was not saved.</translation>
    </message>
    <message>
        <source>Der Hash des Passworts konnte nicht berechnet werden. Der Eintrag wurde nicht gespeichert.</source>
        <translation>Could not compute the password hash. The entry was not saved.</translation>
    </message>
    <message>
        <source>Die Datei %1 wurde inzwischen durch einen Verweis auf %2 ersetzt.</source>
        <translation>The file %1 has been replaced by a symbolic link to %2.</translation>
    </message>
    <message>
        <source>Die Datei %1 wurde inzwischen durch eine andere ersetzt.</source>
        <translation>The file %1 has been replaced by another file.</translation>
    </message>
    <message>
        <source>Die Datei %1 wurde inzwischen von einem anderen Programm angelegt.</source>
        <translation>The file %1 has been created by another program.</translation>
    </message>
    <message>
        <source>Möchten Sie den neuen Eintrag &quot;%1&quot; in die Datei in ihrer jetzigen Fassung aufnehmen?</source>
        <translation>Do you want to add the new entry &quot;%1&quot; to the current version of the file?</translation>
    </message>
    <message>
        <source>Möchten Sie den Eintrag &quot;%1&quot; aus der Datei in ihrer jetzigen Fassung löschen?</source>
        <translation>Do you want to delete the entry &quot;%1&quot; from the current version of the file?</translation>
    </message>
    <message>
        <source>Möchten Sie sie mit der angezeigten Liste überschreiben und ihren jetzigen Inhalt verwerfen?</source>
        <translation>Do you want to overwrite it with the list shown and discard its current contents?</translation>
    </message>
    <message>
        <source>Möchten Sie sie mit diesem Text überschreiben und ihren jetzigen Inhalt verwerfen?</source>
        <translation>Do you want to overwrite it with this text and discard its current contents?</translation>
    </message>
    <message>
        <source>Die Datei %1 wurde währenddessen von einem anderen Programm geändert.
Es wurde nichts gespeichert.</source>
        <translation>Another program changed the file %1 before it could be saved.
Nothing was saved.</translation>
    </message>
    <message>
        <source>Das Passwort für &quot;%1&quot; stimmt.</source>
        <translation>The password for &quot;%1&quot; is correct.</translation>
    </message>
    <message>
        <source>Das Passwort für &quot;%1&quot; stimmt nicht.</source>
        <translation>The password for &quot;%1&quot; is incorrect.</translation>
    </message>
    <message>
        <source>Die Datei %1 liegt in einem eingehängten Ordner, der sich nur über seinen Zwischenspeicher lesen lässt. Änderungen anderer Programme an ihr sind hier womöglich erst später zu sehen, und ein Speichern kann sie dann überschreiben.</source>
        <translation>The file %1 is in a mounted folder that can only be read through its cache. Changes that other programs make to it may show up here late, and saving may then overwrite them.</translation>
    </message>
    <message>
        <source>Sie dürfen die Datei %1 nicht lesen.
Möchten Sie sie mit Administratorrechten öffnen? Dafür wird das Administratorpasswort abgefragt.</source>
        <translation>You do not have permission to read the file %1.
Do you want to open it with administrator rights? You will be asked for the administrator password.</translation>
    </message>
    <message>
        <source>Sie dürfen die Datei %1 nicht schreiben.
Möchten Sie sie mit Administratorrechten speichern? Dafür wird das Administratorpasswort abgefragt.</source>
        <translation>You do not have permission to write to the file %1.
Do you want to save it with administrator rights? You will be asked for the administrator password.</translation>
    </message>
    <message>
        <source>%1 ist keine gewöhnliche Datei</source>
        <translation>%1 is not a regular file</translation>
    </message>
    <message>
        <source>%1 Es wurde nichts gespeichert.</source>
        <translation>%1 Nothing was saved.</translation>
    </message>
    <message>
        <source>In %1 wurde nichts gespeichert: %2</source>
        <translation>Nothing was saved to %1: %2</translation>
    </message>
    <message>
        <source>Den Benutzer &quot;%1&quot; gibt es schon, aber in Windows-1252: Mit diesem Eintrag kann sich kein Browser anmelden.
Möchten Sie ihn durch einen Eintrag in UTF-8 mit dem neuen Passwort ersetzen?</source>
        <translation>The user &quot;%1&quot; already exists, but in Windows-1252, so no browser can log in with this entry.
Do you want to replace it with a UTF-8 entry with the new password?</translation>
    </message>
    <message>
        <source>Das Passwort für &quot;%1&quot; stimmt, aber nur in Windows-1252: Der Eintrag gilt nur für Programme, die Windows-1252 senden, nicht für einen Browser.</source>
        <translation>The password for &quot;%1&quot; is correct, but only in Windows-1252: the entry works only for programs that send Windows-1252, not for browsers.</translation>
    </message>
    <message>
        <source>Mit diesem Verfahren darf ein Passwort höchstens %1 Bytes lang sein; ein Umlaut belegt zwei.</source>
        <translation>With this method, a password can be at most %1 bytes long; an umlaut takes two.</translation>
    </message>
</context>
<context>
    <name>new_project_texts</name>
    <message>
        <source>Bitte geben Sie einen Namen für den geschützten Bereich ein.</source>
        <translation>Please enter a name for the protected area.</translation>
    </message>
    <message>
        <source>Datei konnte nicht erstellt werden !</source>
        <translation>Could not create the file.</translation>
    </message>
    <message>
        <source>.htpasswd konnte nicht erstellt werden</source>
        <translation>Could not create .htpasswd.</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; ist ein Verweis auf %2.
Möchten Sie %2 überschreiben?</source>
        <translation>The file &quot;%1&quot; is a symbolic link to %2.
Do you want to overwrite %2?</translation>
    </message>
    <message>
        <source>Die Datei &quot;%1&quot; wurde währenddessen von einem anderen Programm geändert.
Sie wurde nicht überschrieben.</source>
        <translation>Another program changed the file &quot;%1&quot; before it could be written.
It was not overwritten.</translation>
    </message>
    <message>
        <source>Datei &quot;%1&quot; existiert bereits im Ordner %2 ! Möchten Sie diese überschreiben ?</source>
        <translation>The file &quot;%1&quot; already exists in the folder %2. Do you want to overwrite it?</translation>
    </message>
</context>
<context>
    <name>passwords</name>
    <message>
        <source>Die Liste kann nicht sortiert werden, weil die Sortierregeln von ICU fehlen. Bitte installieren Sie libicu neu.</source>
        <translation>The list cannot be sorted because ICU&apos;s collation data is missing. Please reinstall libicu.</translation>
    </message>
    <message>
        <source>Die Datei hat zu viele Zeilen</source>
        <translation>The file has too many lines</translation>
    </message>
    <message>
        <source>Ein Benutzername darf keinen Doppelpunkt enthalten.</source>
        <translation>A user name cannot contain a colon.</translation>
    </message>
    <message>
        <source>Ein Benutzername darf keine Steuerzeichen enthalten.</source>
        <translation>A user name cannot contain control characters.</translation>
    </message>
    <message>
        <source>Bitte geben Sie einen Benutzernamen ein.</source>
        <translation>Please enter a user name.</translation>
    </message>
    <message>
        <source>Ein Benutzername darf nicht mit einem Leerzeichen beginnen.</source>
        <translation>A user name cannot start with a space.</translation>
    </message>
    <message>
        <source>Ein Benutzername darf nicht mit # beginnen: Webserver lesen eine solche Zeile als Kommentar.</source>
        <translation>A user name cannot start with #: web servers read such a line as a comment.</translation>
    </message>
    <message>
        <source>Windows-1252: Mit diesem Eintrag kann sich kein Browser anmelden.</source>
        <translation>Windows-1252: no browser can log in with this entry.</translation>
    </message>
    <message>
        <source>Ein Benutzername darf höchstens %1 Bytes lang sein; ein Umlaut belegt zwei.</source>
        <translation>A user name can be at most %1 bytes long; an umlaut takes two.</translation>
    </message>
    <message>
        <source>Mit diesem Passwort darf der Benutzername höchstens %1 Bytes lang sein, denn längere Zeilen liest htpasswd nicht.</source>
        <translation>With this password, the user name can be at most %1 bytes long; htpasswd does not read longer lines.</translation>
    </message>
</context>
<context>
    <name>platform</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>&amp;Ja</source>
        <translation>&amp;Yes</translation>
    </message>
    <message>
        <source>&amp;Nein</source>
        <translation>&amp;No</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Bestätigung</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>Unbekannter Fehler</source>
        <translation>Unknown error</translation>
    </message>
    <message>
        <source>Datei %1 kann nicht erstellt werden</source>
        <translation>Could not create the file %1</translation>
    </message>
    <message>
        <source>Datei %1 kann nicht geöffnet werden</source>
        <translation>Could not open the file %1</translation>
    </message>
    <message>
        <source>Stream-Write-Fehler</source>
        <translation>Write error</translation>
    </message>
    <message>
        <source>Stream-Lesefehler</source>
        <translation>Read error</translation>
    </message>
    <message>
        <source>Dateizugriff verweigert</source>
        <translation>File access denied</translation>
    </message>
    <message>
        <source>E/A-Fehler %1</source>
        <translation>I/O error %1</translation>
    </message>
    <message>
        <source>Zu wenig Arbeitsspeicher</source>
        <translation>Out of memory</translation>
    </message>
    <message>
        <source>Zwischenablage kann nicht geöffnet werden</source>
        <translation>Could not open the clipboard</translation>
    </message>
    <message>
        <source>Datei wird geladen …</source>
        <translation>Loading the file…</translation>
    </message>
    <message>
        <source>Datei wird gespeichert …</source>
        <translation>Saving the file…</translation>
    </message>
    <message>
        <source>Ein Zeilenumbruch kann hier nicht eingegeben werden.</source>
        <translation>Line breaks cannot be typed here.</translation>
    </message>
    <message>
        <source>Fehler</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Frage</source>
        <translation>Question</translation>
    </message>
    <message>
        <source>Passwort wird verarbeitet …</source>
        <translation>Hashing the password…</translation>
    </message>
    <message>
        <source>Das Ziel gibt es nicht</source>
        <translation>The target does not exist</translation>
    </message>
    <message>
        <source>Das Ziel gehört nicht %1</source>
        <translation>The target is not owned by %1</translation>
    </message>
    <message>
        <source>Datei %1 ist nicht erreichbar: %2</source>
        <translation>Cannot reach the file %1: %2</translation>
    </message>
    <message>
        <source>Verbindung unterbrochen</source>
        <translation>Connection lost</translation>
    </message>
    <message>
        <source>Ein-/Ausgabefehler</source>
        <translation>Input/output error</translation>
    </message>
    <message>
        <source>Veraltete Dateizugriffsnummer</source>
        <translation>Stale file handle</translation>
    </message>
    <message>
        <source>Zeitüberschreitung der Verbindung</source>
        <translation>Connection timed out</translation>
    </message>
    <message>
        <source>Verbindung vom Gegenüber zurückgesetzt</source>
        <translation>Connection reset by peer</translation>
    </message>
    <message>
        <source>Verbindung abgebrochen</source>
        <translation>Connection aborted</translation>
    </message>
    <message>
        <source>Verbindung verweigert</source>
        <translation>Connection refused</translation>
    </message>
    <message>
        <source>Rechner ist außer Betrieb</source>
        <translation>Host is down</translation>
    </message>
    <message>
        <source>Rechner ist nicht erreichbar</source>
        <translation>No route to host</translation>
    </message>
    <message>
        <source>Netzwerk ist außer Betrieb</source>
        <translation>Network is down</translation>
    </message>
    <message>
        <source>Netzwerk ist nicht erreichbar</source>
        <translation>Network is unreachable</translation>
    </message>
    <message>
        <source>Kein passendes Gerät gefunden</source>
        <translation>No such device</translation>
    </message>
    <message>
        <source>Kein solches Gerät oder keine solche Adresse</source>
        <translation>No such device or address</translation>
    </message>
    <message>
        <source>Keine Berechtigung</source>
        <translation>Permission denied</translation>
    </message>
    <message>
        <source>Zu viele Ebenen von Verweisen</source>
        <translation>Too many levels of symbolic links</translation>
    </message>
    <message>
        <source>Dateiname zu lang</source>
        <translation>File name too long</translation>
    </message>
    <message>
        <source>Dateisystem nur lesbar</source>
        <translation>Read-only file system</translation>
    </message>
    <message>
        <source>Systemfehler %1</source>
        <translation>System error %1</translation>
    </message>
    <message>
        <source>Die temporäre Datei %1 konnte nicht entfernt werden.</source>
        <translation>Could not remove the temporary file %1.</translation>
    </message>
    <message>
        <source>Der neue Inhalt steht vollständig in %1.</source>
        <translation>%1 holds the complete new content.</translation>
    </message>
    <message>
        <source>Datei %1 wurde inzwischen von einem anderen Programm geändert</source>
        <translation>The file %1 has been changed by another program</translation>
    </message>
    <message>
        <source>Der Verweis %1 auf %3 gehört %2 und wird nicht verfolgt: %4</source>
        <translation>Not following the symbolic link %1 to %3, owned by %2: %4</translation>
    </message>
    <message>
        <source>Der Ordner liegt jetzt in einem anderen Dateisystem als zuvor</source>
        <translation>The folder is now on a different file system than before</translation>
    </message>
    <message>
        <source>Datei %1 wird weder gelesen noch geschrieben: Sie hat %2 harte Links und gehört %3, ihr Ordner aber %4</source>
        <translation>Not reading or writing the file %1: it has %2 hard links and is owned by %3, but its folder is owned by %4</translation>
    </message>
    <message>
        <source>Der Ordner, in dem das Programm gestartet wurde, besteht nicht mehr. Wählen Sie zuerst eine Datei in einem bestehenden Ordner</source>
        <translation>The folder the program was started in no longer exists. Choose a file in an existing folder first</translation>
    </message>
    <message>
        <source>Datei %1 wurde nicht geschrieben: Eine vollständige Kopie des neuen Inhalts lässt sich weder neben ihr noch in einem privaten Ordner des Benutzers anlegen</source>
        <translation>The file %1 was not written because no complete copy of the new content could be created, neither beside it nor in a private folder</translation>
    </message>
    <message>
        <source>Die Datei %1 hat %2 harte Links und gehört %3, ihr Ordner aber %4. Unter diesem Namen kann %4 jede Datei von %3 abgelegt haben, auch eine, die nur %3 lesen darf.
Möchten Sie diese Datei trotzdem lesen und schreiben?</source>
        <translation>The file %1 has %2 hard links and is owned by %3, but its folder is owned by %4. Under this name, %4 could have placed any file of %3&apos;s, even one that only %3 may read.
Do you want to read and write this file anyway?</translation>
    </message>
    <message>
        <source>Die Anmeldung als Administrator wurde abgebrochen. Datei %1 bleibt unverändert</source>
        <translation>Authentication as administrator was cancelled. The file %1 was not changed</translation>
    </message>
    <message>
        <source>Administratorrechte wurden nicht erteilt: Es fehlt ein Anmeldedialog (polkit-Agent) oder pkexec, oder die Regeln des Systems lassen es nicht zu. Datei %1 bleibt unverändert</source>
        <translation>Administrator rights were not granted: there is no authentication agent (polkit) or no pkexec, or the system&apos;s rules do not allow it. The file %1 was not changed</translation>
    </message>
    <message>
        <source>Die Datei ist in Windows-1252 gespeichert, und dieses Zeichen gibt es dort nicht. Es kann hier nicht eingegeben werden.</source>
        <translation>The file is stored in Windows-1252, which has no such character, so it cannot be typed here.</translation>
    </message>
    <message>
        <source>Dieses Zeichen ist unvollständig und kann nicht eingegeben werden.</source>
        <translation>This character is incomplete and cannot be typed.</translation>
    </message>
    <message>
        <source>Die Anmeldung als Administrator wurde abgebrochen. Datei %1 wurde nicht geöffnet</source>
        <translation>Authentication as administrator was cancelled. The file %1 was not opened</translation>
    </message>
    <message>
        <source>Administratorrechte wurden nicht erteilt: Es fehlt ein Anmeldedialog (polkit-Agent) oder pkexec, oder die Regeln des Systems lassen es nicht zu. Datei %1 wurde nicht geöffnet</source>
        <translation>Administrator rights were not granted: there is no authentication agent (polkit) or no pkexec, or the system&apos;s rules do not allow it. The file %1 was not opened</translation>
    </message>
    <message>
        <source>Auch mit Administratorrechten nicht geöffnet: %1</source>
        <translation>Even with administrator rights, the file was not opened: %1</translation>
    </message>
    <message>
        <source>Auch mit Administratorrechten bleibt die Datei unverändert: %1</source>
        <translation>Even with administrator rights, the file was not changed: %1</translation>
    </message>
    <message>
        <source>Datei %1 wurde auch mit Administratorrechten nicht geöffnet: %2</source>
        <translation>Even with administrator rights, the file %1 was not opened: %2</translation>
    </message>
    <message>
        <source>Datei %1 bleibt auch mit Administratorrechten unverändert: %2</source>
        <translation>Even with administrator rights, the file %1 was not changed: %2</translation>
    </message>
</context>
</TS>
