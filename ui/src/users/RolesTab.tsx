// The five roles and what each may do; the recorder decides, this only explains.
import { ROLES } from './rules';

export function RolesTab({ limits }: { limits: boolean }) {
  return (
    <div class="roles-tab">
      <div class="table-scroll">
        <table class="table users-table">
          <thead>
            <tr>
              <th>Role</th>
              <th>What it can do</th>
            </tr>
          </thead>
          <tbody>
            {ROLES.map((r) => (
              <tr key={r.role}>
                <td>{r.label}</td>
                <td>{r.description}</td>
              </tr>
            ))}
          </tbody>
        </table>
      </div>
      {limits && <p class="field-hint">Operators, viewers and audit users can also be limited to some cameras, in the Users tab.</p>}
    </div>
  );
}
